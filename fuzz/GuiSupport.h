#pragma once
// What the harnesses of readers behind the forms layer share: a GUI
// application on the off-screen platform (fonts for text and labels), every
// message box answered with its default button, inputs made of several
// files, and errors of the runtime taken as answers.
#include "FuzzSupport.h"

#include "forms/Prompts.h"
#include "vb/Error.h"

#include <QGuiApplication>

#include <vector>

namespace fuzz {

// The application and the quiet prompts; the application once per process.
inline void guiEnvironment()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    static forms::PromptRecorder prompts;
    static const bool once = [] {
        prompts.acceptDefaults();
        return true;
    }();
    (void)once;
    // The recorder keeps every prompt: forget them between runs.
    prompts.clear();
}

// The input cut at every "@@@@" into the files of one run (n parts; the
// last keeps the rest, missing ones are empty).
inline std::vector<QByteArray> splitParts(const QByteArray& bytes, int n)
{
    std::vector<QByteArray> parts;
    qsizetype start = 0;
    while (int(parts.size()) < n - 1) {
        const qsizetype at = bytes.indexOf("@@@@", start);
        if (at < 0) break;
        parts.push_back(bytes.mid(start, at - start));
        start = at + 4;
    }
    parts.push_back(bytes.mid(start));
    while (int(parts.size()) < n) parts.emplace_back();
    return parts;
}

// Runs f; a refusal with an error of the runtime is an answer.
template <class F>
void guarded(F&& f)
{
    try {
        f();
    } catch (const vb::Error&) {
    }
}

} // namespace fuzz
