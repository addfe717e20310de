#pragma once

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// The progress window of a long task the person may stop with "İptal". It is made at the
// task's first report, not before: until then a question or a file choice may still be open.
// It is modal over its parent, so nothing else of that window can be pressed while the task
// runs, and it shows only when the task takes longer than a moment.
class IlerlemePenceresi
{
public:
    IlerlemePenceresi(
        QWidget *parent, const QString &objectName, const QString &title, int showAfterMs = 500);
    ~IlerlemePenceresi();
    IlerlemePenceresi(const IlerlemePenceresi &) = delete;
    IlerlemePenceresi &operator=(const IlerlemePenceresi &) = delete;

    // A counted task: `done` of `total`. False once "İptal" was pressed.
    bool bildir(const QString &text, int done, int total);
    // A task of unknown length, the bar moving to and fro; called every tenth of a second or
    // so, it keeps the windows painted. False once "İptal" was pressed.
    bool bekle(const QString &text);
    bool durduruldu() const;
    // Closes the window; the next report makes a new one.
    void kapat();

private:
    QProgressDialog &pencere(int total);

    QWidget *m_parent;
    QString m_objectName;
    QString m_title;
    int m_showAfterMs;
    std::unique_ptr<QProgressDialog> m_pencere;
};
