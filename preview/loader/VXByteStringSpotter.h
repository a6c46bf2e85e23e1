#pragma once
// Whether a run of bytes, handed over a piece at a time, holds a byte
// string anywhere, across the ends of the pieces too.

#include <QByteArray>

#include <cstdint>

class VXByteStringSpotter {
public:
    explicit VXByteStringSpotter(QByteArray wanted) : wanted_(std::move(wanted)) {}

    void look(const char* bytes, int64_t count);
    bool found() const { return found_; }

private:
    QByteArray wanted_;
    QByteArray tail_;   // the last bytes seen, one fewer than wanted_
    bool found_ = false;
};
