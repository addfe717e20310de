#pragma once

#include "finder/KuponOdemesi.h"

#include <QWidget>
#include <memory>

namespace Ui {
class KuponPaneli;
}
class MainState;
class RecordSetModel;

// The finder's page "Kupon": the commission paid for a sale's coupon (KuponOdemesi).
class KuponPaneli : public QWidget
{
    Q_OBJECT

public:
    explicit KuponPaneli(QWidget *parent = nullptr);
    ~KuponPaneli() override;

    void kur(MainState &state);
    // "Kupon Ödemesi" on a ticket; false when the sale has no coupon.
    bool ac(qint64 resId, qint64 operationId, const QString &promoCode);
    KuponOdemesi &kupon() { return *m_kupon; }

signals:
    // "Kapat", or a saved payment: the finder goes back to its ticket page.
    void bitti();

private:
    void goster();
    void kaydet();

    std::unique_ptr<Ui::KuponPaneli> m_ui;
    MainState *m_state = nullptr;
    std::unique_ptr<KuponOdemesi> m_kupon;
    RecordSetModel *m_biletler = nullptr;
};
