#pragma once

#include "booth/TFaturaKaydi.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class MainState;

// The rules of the invoice dialog TFFatura: its fields, which of them the chosen person type
// requires and highlights, and saving them as the sale's invoice details (TFatura). The dialog
// edits a copy; only "Kaydet" with every required field filled makes it the sale's, so details
// abandoned with "Vazgeç" never reach a basket profile.
class FaturaBilgileri : public QObject
{
    Q_OBJECT

public:
    enum class Alan {
        ADI,
        SOYADI,
        TELEFON,
        ADRES1,
        ADRES2,
        IL,
        ILCE,
        TCKIMLIK,
        EMAIL,
        VERGIDAIRESI,
        VERGINO,
        FIRMAUNVANI,
        FAKS,
    };

    struct AlanTanimi
    {
        Alan alan;
        // The field of TFatura, which also names the dialog's edit ("txt" + name).
        QString ad;
        QString baslik;
        int uzunluk;
    };
    // The thirteen text fields in the dialog's order.
    static const QList<AlanTanimi> &alanlar();
    static const AlanTanimi &tanim(Alan alan);

    explicit FaturaBilgileri(MainState &state, QObject *parent = nullptr);

    // The dialog opens: its copy starts from the sale's details, or from nothing.
    void baslat();

    // The record the dialog shows; a new one (institution, "E-Arşiv") until the first edit.
    TFaturaKaydi kayit() const { return m_kayit.value_or(TFaturaKaydi {}); }
    // Whether the first edit has created the record.
    bool kayitVar() const { return m_kayit.has_value(); }

    QString deger(Alan alan) const;
    void setDeger(Alan alan, const QString &deger);
    int kisiTipi() const { return kayit().KISITIPI; }
    void setKisiTipi(int kisiTipi);
    int faturaTipi() const { return kayit().FATURATIPI; }
    void setFaturaTipi(int faturaTipi);

    // Whether the person type requires the field.
    bool zorunlu(Alan alan) const;
    // The field's own validation: the error text when it fails.
    std::optional<QString> dogrula(Alan alan) const;
    static QString dogrulamaMesaji();
    // The fields painted money green for a person type; the others are white.
    static QList<Alan> yesilAlanlar(int kisiTipi);

    // "Kaydet": validates every field. When one fails, says so and returns false (the dialog
    // stays open); otherwise the details become the sale's and it returns true.
    bool kaydet();

signals:
    // The person type changed: the colours and the required set follow it.
    void kisiTipiDegisti();

private:
    TFaturaKaydi &duzenle();
    static QString TFaturaKaydi::*uye(Alan alan);

    MainState &m_state;
    std::optional<TFaturaKaydi> m_kayit;
};
