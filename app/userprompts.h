// The questions and messages the windows put to the user, and the file dialogs. The
// program shows real dialogs; tests put a recording fake in their place.
#pragma once

#include "sessionhost.h"

#include <QString>

class QWidget;

namespace qdl {

class IUserPrompts {
public:
    virtual ~IUserPrompts() = default;
    // A modal message with an OK button.
    virtual void Message(const QString& text, MessageIcon icon) = 0;
    // A modal question with Yes and No and the question icon; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    // Empty when cancelled.
    virtual QString OpenFileName(const QString& filter) = 0;
    // defaultName as the suggested name; defaultSuffix appended when none typed (empty:
    // the name is used as typed). Empty when cancelled.
    virtual QString SaveFileName(const QString& defaultName, const QString& filter,
                                 const QString& defaultSuffix) = 0;
};

class QtUserPrompts final : public IUserPrompts {
public:
    explicit QtUserPrompts(QWidget* parent) : m_parent(parent) {}
    void Message(const QString& text, MessageIcon icon) override;
    bool AskYesNo(const QString& text) override;
    QString OpenFileName(const QString& filter) override;
    QString SaveFileName(const QString& defaultName, const QString& filter,
                         const QString& defaultSuffix) override;

private:
    QWidget* m_parent;
};

} // namespace qdl
