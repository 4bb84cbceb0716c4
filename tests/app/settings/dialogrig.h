// A settings dialog opened the way the main window opens it, with its messages, the
// frames it sends and the remembered-settings file caught for the test, and the user's
// actions as small steps (typing, choosing, clicking) sent through real events.
#pragma once

#include "ids.h"
#include "instrumentrecord.h"
#include "namedchild.h"
#include "numedit.h"
#include "sessionfakes.h"
#include "settingsdialogfactory.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace qdl::testing {

namespace dlg = ids::settingsdlg;

// 2015-06-30 14:05:09, the clock of the frame examples.
inline ClockTime ExampleClock() {
    return ClockTime{2015, 6, 30, 14, 5, 9};
}

// The dialog's messages; `during` runs while a message is up, as the timer does while a
// real message box runs its own event loop.
class RigMessages : public FakeMessages {
public:
    std::function<void()> during;
    void ShowMessage(const QString& text, MessageIcon icon) override {
        FakeMessages::ShowMessage(text, icon);
        if (during)
            during();
    }
};

class DialogRig {
public:
    DialogRig() {
        m_iniPath = m_dir.filePath(QStringLiteral("QUORVANELOGGER.ini"));
        qputenv("DATALOGGER_INI_PATH", m_iniPath.toLocal8Bit());
    }
    ~DialogRig() { qunsetenv("DATALOGGER_INI_PATH"); }

    // Writes the remembered-settings file before the dialog opens.
    void Remember(const QByteArray& content) {
        QFile f(m_iniPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray Remembered() const {
        QFile f(m_iniPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool RememberedExists() const { return QFile::exists(m_iniPath); }

    // Opens the model's dialog, shown but not modal. loggerOpen false: no sendFrame.
    SettingsDialogBase* Open(const QString& model, bool loggerOpen = true) {
        InstrumentRecord record;
        record.modelCode = model;
        record.serialNumber = QStringLiteral("00001");
        FillOnOpening(record);
        SettingsDialogEnv env;
        if (loggerOpen)
            env.sendFrame = [this](std::span<const std::uint8_t> frame) {
                sent.emplace_back(frame.begin(), frame.end());
                if (forward)
                    forward(frame);
            };
        env.messages = &messages;
        env.clock = [this] { return clock; };
        dialog = CreateSettingsDialog(record, std::move(env));
        if (dialog)
            dialog->show();
        return dialog.get();
    }

    template <class W = QWidget> W* Find(int id) const {
        W* w = NamedChild<W>(*dialog, dlg::ObjectName(id));
        EXPECT_TRUE(w) << "no control " << id;
        return w;
    }
    QString Text(int id) const { return Find<QLineEdit>(id)->text(); }

    // The user's steps.
    void Type(int id, const QString& text) { QTest::keyClicks(Find<QLineEdit>(id), text); }
    // Selects the whole text, then types over it.
    void Retype(int id, const QString& text) {
        QLineEdit* e = Find<QLineEdit>(id);
        ASSERT_TRUE(e->isEnabled()) << id;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    void Choose(int id, int index) {
        QComboBox* c = Find<QComboBox>(id);
        ASSERT_LT(index, c->count()) << id;
        c->setCurrentIndex(index);
    }
    void Click(int id) {
        QAbstractButton* b = Find<QAbstractButton>(id);
        ASSERT_TRUE(b->isEnabled()) << id;
        b->click();
    }
    void Ok() { Click(dlg::kOk); }

    QStringList Items(int id) const {
        QStringList items;
        const QComboBox* c = Find<QComboBox>(id);
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        return items;
    }
    // Whether a dialog shown non-modally has been closed, and how.
    bool Closed() const { return !dialog->isVisible(); }

    RigMessages messages;
    std::vector<std::vector<std::uint8_t>> sent;
    // Also receives every frame sent, for a session behind the dialog.
    std::function<void(std::span<const std::uint8_t>)> forward;
    ClockTime clock = ExampleClock();
    std::unique_ptr<SettingsDialogBase> dialog;

private:
    QTemporaryDir m_dir;
    QString m_iniPath;
};

using Steps = std::function<void(DialogRig&)>;

inline std::vector<std::uint8_t> FrameBytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> b;
    for (int v : values)
        b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

} // namespace qdl::testing
