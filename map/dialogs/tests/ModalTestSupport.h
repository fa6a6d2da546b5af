#pragma once
// Running a test's part while a modal window is up: the window is shown by
// a call that waits for it, and the test acts on it meanwhile. Shared by the
// tests of every component that opens the map dialogs.
#include "forms/Form.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace modal_test {

// Runs `whileShown` on the modal window of type T once it is shown (the
// window is shown by `show`, which waits for it); the window must be closed
// by `whileShown`. A window that loads lets pending events run before it is
// shown, so the window is looked for until it is there.
template <class T>
void whileModal(const std::function<void()>& show, const std::function<void(T&)>& whileShown)
{
    bool ran = false;
    int ticks = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* window = dynamic_cast<T*>(modal);
        if (!window || !window->isVisible()) {
            if (++ticks < 1000) return;
            poll.stop();
            ADD_FAILURE() << "no modal window of the expected kind is shown";
            forms::endModalForms();
            return;
        }
        poll.stop();
        ran = true;
        whileShown(*window);
    });
    poll.start();
    show();
    poll.stop();
    EXPECT_TRUE(ran);
}

} // namespace modal_test
