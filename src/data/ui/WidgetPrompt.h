/*
 * Declares the interactive form of Prompt, whose only state is the widget its dialogs belong to.
 */
#pragma once

#include "data/Prompt.h"

class QWidget;

// The person in front of the screen, through Qt's standard dialogs.
class WidgetPrompt : public Prompt
{
public:
    explicit WidgetPrompt(QWidget *parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget *parent) { m_parent = parent; }

    void message(const QString &text) override;
    void error(const QString &text) override;
    bool question(const QString &text) override;
    std::optional<QString> input(const QString &title, const QString &label,
                                 const QString &initial, bool secret) override;
    std::optional<QString> chooseFile(const QString &title, const QString &filter,
                                      bool forSaving) override;
    void beginWait() override;
    void endWait() override;

private:
    // Not owned and not cleared when the widget dies: whoever destroys it must first give
    // setParent() another widget or null.
    QWidget *m_parent;
};
