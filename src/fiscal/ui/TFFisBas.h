#pragma once

#include "fiscal/YenidenFisBas.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFFisBas;
}
class FisIslemleri;
class MainState;
class Prompt;
class QAbstractProxyModel;
class RecordSetModel;

// The reprint dialog: the receipt rows of one guest's sale with its payments, "Tamam" to
// issue the receipt again once a supervisor has allowed it, "İptal" to leave. The card and
// ticket finder calls ac() with the guest's UID and then shows it modally.
class TFFisBas : public QDialog
{
    Q_OBJECT

public:
    TFFisBas(MainState &state, FisIslemleri &fis, QWidget *parent = nullptr);
    ~TFFisBas() override;

    YenidenFisBas &yenidenFisBas() { return m_yenidenFisBas; }
    // Opens the rows of the guest's sale and shows them.
    void ac(const QString &uid);

private:
    void goster();
    void tutarlariGoster();
    void satirSecildi();
    void tamam();

    std::unique_ptr<Ui::TFFisBas> m_ui;
    Prompt &m_prompt;
    YenidenFisBas m_yenidenFisBas;
    // Owned here rather than by the window, so that they go before the record set they watch.
    std::unique_ptr<RecordSetModel> m_model;
    std::unique_ptr<QAbstractProxyModel> m_gorunum;
};
