#pragma once

#include "ui/Unit1.h"

#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace boardmime {

// The status text as it reads, with the spaces that keep numbers and words together as plain ones.
inline QString status_of(const TForm1& form)
{
    return form.StatusText->text().replace(QChar::Nbsp, ' ');
}

// Runs each test in a fresh empty folder, since the window reads and writes the current directory.
class InFreshFolder : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QTemporaryDir folder;
    QString previous;
};

// The same, with the window shown and active, so that window-wide shortcuts reach it as they
// would from the keyboard.
class WithKeys : public InFreshFolder {
protected:
    void open(TForm1& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Types a key as the keyboard would, with the focus on whichever control has it.
    static void press(TForm1& form, QKeySequence key)
    {
        // A closed message box may leave no window active.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
        QTest::keySequence(target, key);
    }
};

} // namespace boardmime
