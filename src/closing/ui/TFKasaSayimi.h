#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFKasaSayimi;
}
class KasaKapama;
class KasaSayimModel;
class QLineEdit;

// The edit form of "Kasa Sayımı": the eleven counts and the three interim deliveries of the
// closing's row. "Tamam" takes them all or, naming the refused one, keeps the form open on it.
class TFKasaSayimi : public QDialog
{
    Q_OBJECT

public:
    TFKasaSayimi(KasaKapama &kapama, const KasaSayimModel &model, QWidget *parent = nullptr);
    ~TFKasaSayimi() override;

    // The boxes filled from the closing's row.
    void doldur();
    void accept() override;

private:
    std::unique_ptr<Ui::TFKasaSayimi> m_ui;
    KasaKapama &m_kapama;
    const KasaSayimModel &m_model;
    QList<QLineEdit *> m_kutular;
};
