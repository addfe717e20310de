#pragma once

#include "fiscal/KasaBilgi.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFKasaBilgi;
}
class TFKasiyerBaglan;

// The register window: connection, cashier login, X and Z reports, and the log of the
// register's answers. It is created once and shown without blocking; its logic keeps the log
// while it is hidden, so the receipt steps reach the same log through kasaBilgi().
class TFKasaBilgi : public QDialog
{
    Q_OBJECT

public:
    TFKasaBilgi(TYazarKasa &yk, const YazarKasaAyarlari &ayarlar, Prompt &prompt,
        QWidget *parent = nullptr);
    ~TFKasaBilgi() override;

    KasaBilgi &kasaBilgi() { return m_kasaBilgi; }
    TFKasiyerBaglan &kasiyerBaglan() { return *m_kasiyerBaglan; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showDurum();
    void showLog();
    void zRaporu();

    std::unique_ptr<Ui::TFKasaBilgi> m_ui;
    KasaBilgi m_kasaBilgi;
    TFKasiyerBaglan *m_kasiyerBaglan;
};
