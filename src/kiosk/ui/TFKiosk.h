#pragma once

#include "kiosk/Kiosk.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFKiosk;
}
class FinderList;
class Prompt;
class QIdentityProxyModel;
class RecordSetModel;

// The self-service kiosk window: a borderless screen where a guest types his booking's PNR or
// scans his payment card, sees the tickets and prints them. Closing it, or double-clicking its
// title, ends the program.
class TFKiosk : public QDialog
{
    Q_OBJECT

public:
    // The finder's ticket list (tBilet2) is searched and shown.
    TFKiosk(FinderList &biletler, Prompt &prompt, QWidget *parent = nullptr);
    ~TFKiosk() override;

    Kiosk &kiosk() { return m_kiosk; }
    // Appended to the title at start-up: " v" + version and, in a test executable, " - TEST".
    void basligaEkle(const QString &ek);

    void bul();
    void temizle();
    void yazdir();

signals:
    // "Yazdır": the guest row ids of the booking's live tickets, once per search, for the
    // kiosk's printer.
    void yazdirIstendi(const QList<qint64> &biletIdleri);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void goster();

    std::unique_ptr<Ui::TFKiosk> m_ui;
    FinderList &m_biletler;
    Kiosk m_kiosk;
    std::unique_ptr<RecordSetModel> m_model;
    std::unique_ptr<QIdentityProxyModel> m_basliklar;
};
