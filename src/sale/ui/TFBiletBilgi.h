#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class Sepet;

// The reason dialog of a basket row whose ticket type needs a reason: the reason chosen from
// the ticket type's list and the official who allowed it. "Devam Et" closes it only when both
// are filled.
class TFBiletBilgi : public QDialog
{
    Q_OBJECT

public:
    TFBiletBilgi(Sepet &sepet, QWidget *parent = nullptr);

    // Shows the dialog for a basket row, modally, centred on the main window.
    void goster(int row);
    // The reasons of a row: its list split at commas only, blanks kept.
    static QStringList secenekler(const QString &liste);

    void reject() override;

private:
    void btnDevamEtClick();

    Sepet &m_sepet;
    int m_row = -1;
    QComboBox *m_sebep;
    QLineEdit *m_yetkili;
};
