#pragma once
// What an environment object of an archive read answers: the values that
// take part in a read (a style context, the list of change authors) derive
// from it without knowing the readers.

// Called on the caller's environment object just before and after an archive
// is read. An environment is an object that also derives from this class; an
// array of environments is one too: it forwards each call to its members in
// order.
class VXXMLUnarchiverEnvironment {
public:
    virtual ~VXXMLUnarchiverEnvironment() = default;
    virtual void unarchiveWrapperStart() = 0;
    virtual void unarchiveWrapperEnd() = 0;
};
