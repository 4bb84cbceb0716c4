// The user's side of the dialogs, scripted: messages are recorded, questions answered by
// a rule, file dialogs return prepared names.
#pragma once

#include "userprompts.h"

#include <QStringList>
#include <functional>

namespace qdl::testing {

struct PromptLog {
    QStringList messages;
    QStringList questions;
    QStringList saveDefaults; // the default names the save dialogs offered
    std::function<bool(const QString&)> answer = [](const QString&) { return false; };
    QStringList saveNames; // taken one per save dialog; empty: cancelled
    QString openName;
};

class FakePrompts final : public IUserPrompts {
public:
    explicit FakePrompts(PromptLog& log) : m_log(log) {}
    void Message(const QString& text, MessageIcon) override { m_log.messages << text; }
    bool AskYesNo(const QString& text) override {
        m_log.questions << text;
        return m_log.answer(text);
    }
    QString OpenFileName(const QString&) override { return m_log.openName; }
    QString SaveFileName(const QString& defaultName, const QString&, const QString&) override {
        m_log.saveDefaults << defaultName;
        return m_log.saveNames.isEmpty() ? QString() : m_log.saveNames.takeFirst();
    }

private:
    PromptLog& m_log;
};

} // namespace qdl::testing
