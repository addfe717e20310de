#pragma once

#include "fiscal/FaturaBilgileri.h"

#include <QColor>
#include <QDialog>
#include <memory>

namespace Ui {
class TFFatura;
}
class MainState;
class QAction;
class QLineEdit;

// The invoice dialog: the buyer's details with the person type and the document type, the
// fields the person type requires painted money green, an error mark on a required field left
// empty. "Kaydet" keeps the details for the sale, "Vazgeç" leaves them as they were.
class TFFatura : public QDialog
{
    Q_OBJECT

public:
    explicit TFFatura(MainState &state, QWidget *parent = nullptr);
    ~TFFatura() override;

    FaturaBilgileri &faturaBilgileri() { return m_bilgiler; }

    // Fills the controls from the sale's details; goster() does it before showing.
    void hazirla();
    // Shows the dialog modally; true when it was closed with "Kaydet".
    bool goster();

    QLineEdit *alanKutusu(FaturaBilgileri::Alan alan) const;
    // The error mark of a field is shown.
    bool hataIsaretli(FaturaBilgileri::Alan alan) const;
    static QColor paraYesili() { return QColor(0xC0, 0xDC, 0xC0); }

private:
    void renkleriGuncelle();
    bool dogrula(FaturaBilgileri::Alan alan);
    void kaydet();

    std::unique_ptr<Ui::TFFatura> m_ui;
    FaturaBilgileri m_bilgiler;
    QList<QLineEdit *> m_kutular;
    QList<QAction *> m_hataIsaretleri;
    bool m_yukleniyor = false;
};
