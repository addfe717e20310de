/*
 * Puts the program's messages, questions and inputs to the user as modal Qt dialogs over one
 * parent window, and shows waiting through the application's override cursor.
 */
#include "data/ui/WidgetPrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

using namespace Qt::StringLiterals;

void WidgetPrompt::message(const QString &text)
{
    QMessageBox::information(m_parent, QApplication::applicationName(), text);
}

void WidgetPrompt::error(const QString &text)
{
    QMessageBox::critical(m_parent, QApplication::applicationName(), text);
}

bool WidgetPrompt::question(const QString &text)
{
    // Built by hand because the static question call offers no way to set the Turkish captions.
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    box.button(QMessageBox::Yes)->setText(u"Evet"_s);
    box.button(QMessageBox::No)->setText(u"Hayır"_s);
    // Enter, pressed without choosing, answers no.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> WidgetPrompt::input(const QString &title, const QString &label,
                                           const QString &initial, bool secret)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, title, label,
                                               secret ? QLineEdit::Password : QLineEdit::Normal,
                                               initial, &ok);
    // Keeps an empty text confirmed with OK apart from a cancelled dialog, which gives no value.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<QString> WidgetPrompt::chooseFile(const QString &title, const QString &filter,
                                                bool forSaving)
{
    const QString file = forSaving ? QFileDialog::getSaveFileName(m_parent, title, {}, filter)
                                   : QFileDialog::getOpenFileName(m_parent, title, {}, filter);
    // Qt returns an empty name when the dialog is cancelled.
    return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
}

void WidgetPrompt::beginWait()
{
    // Qt stacks override cursors, so waits may nest, but each call needs its own endWait.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WidgetPrompt::endWait()
{
    QApplication::restoreOverrideCursor();
}
