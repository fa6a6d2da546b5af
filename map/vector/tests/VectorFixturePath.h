#pragma once
// Where the vector tests' fixture files are (the folder the build passes as
// VK_VECTOR_FIXTURES).
#include <QString>

inline QString fixture(const char* name)
{
    return QStringLiteral(VK_VECTOR_FIXTURES "/") + QString::fromLatin1(name);
}
