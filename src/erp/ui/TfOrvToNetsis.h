#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfOrvToNetsis;
}
class AktarimListeleri;
class Connection;
class NetsisAktarimi;
class Prompt;
class QTimer;

// The ERP transfer window: the day's booth and web sales of the park beside what the ERP's
// staging tables hold of them, a transfer by hand for any date and, in the transfer run mode,
// the daily transfer on the timer tmrAktar. The lists live in AktarimListeleri, the copying in
// NetsisAktarimi.
class TfOrvToNetsis : public QDialog
{
    Q_OBJECT

public:
    TfOrvToNetsis(Connection &park, Connection &erp, Prompt &prompt, QWidget *parent = nullptr);
    ~TfOrvToNetsis() override;

    NetsisAktarimi &aktarim() { return *m_aktarim; }
    QTimer *tmrAktar() const { return m_tmrAktar; }

    // The transfer run mode: yesterday's lists, the timer every 45 minutes, and once the
    // window shows, the days missed while the program was not running.
    void aktarimModunuBaslat();

    // "Netsise Aktar": refreshes, then copies the date unless it is today. A failure is shown
    // in the status line and, when a person asked for it, in a message.
    void netsiseAktar();
    // The timer: from 08:00 to 08:59 yesterday with the re-transfer boxes, later in the day
    // only the missed days; the timer runs again afterwards whatever happened.
    void tmrAktarTimer();
    // The days of the look-back that have no rows yet (run by itself at the start).
    void eksikleriAl();

private:
    void tarihDegisti();
    void yenile();
    void durum(const QString &text, bool hataMi);
    void hata(const QString &text);
    // Runs an action unless another is running: a timer tick while a message of a transfer is
    // open would otherwise start a second transfer inside the first.
    template<typename Action>
    void tekBasina(Action action);

    std::unique_ptr<Ui::TfOrvToNetsis> m_ui;
    std::unique_ptr<NetsisAktarimi> m_aktarim;
    std::unique_ptr<AktarimListeleri> m_listeler;
    Prompt &m_prompt;
    QTimer *m_tmrAktar;
    bool m_calisiyor = false;
    // Set while the timer or the start-up runs a transfer.
    bool m_kendiliginden = false;
};
