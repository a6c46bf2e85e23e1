/*
 * Hands each step to the pf::WholeFileWriter it holds and turns that writer's pf::Error into a
 * reason string; callers prepare first and commit last.
 */
#include "preview/programs/VXOutputFile.h"

VXOutputFile::VXOutputFile(QString path, bool unnamedIfPossible) : file_(std::move(path), unnamedIfPossible) {}

bool VXOutputFile::prepare(QString* reason)
{
    pf::Ref<pf::Error> error;
    if (file_.open(&error))
        return true;
    *reason = error->localizedDescription();
    return false;
}

bool VXOutputFile::write(const QByteArray& bytes, QString* reason)
{
    pf::Ref<pf::Error> error;
    if (file_.write(bytes, &error))
        return true;
    *reason = error->localizedDescription();
    return false;
}

// On success reason is left untouched, so callers read it only after false.
bool VXOutputFile::commit(QString* reason)
{
    pf::Ref<pf::Error> error;
    if (file_.commit(&error))
        return true;
    *reason = error->localizedDescription();
    return false;
}
