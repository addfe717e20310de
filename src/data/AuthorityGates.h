#pragma once

#include <QString>

// Every authority gate of the program in one place: which level a function needs and what
// a refused person reads. Windows ask here; none keeps its own threshold.
class AuthorityGates
{
public:
    enum class Gate {
        AdminSatislari,     // admin sales list
        Analizler,          // analyses; level from the portal setting
        Raporlar,           // report selection
        KampanyaAltKodlari, // campaign sub-codes
        Sms,                // SMS page of the operations window
        Tasarla,            // designing the ticket or card template
        KasaRaporuTasarla,  // designing the cash report template
        DesignItemsVisible, // the two design menu items and the quantity box
        SaleChannel4,       // sales stored under channel 4 instead of 1
        OzellestirBox,      // customisation box of the line dialog
        FinderChannel4,     // operations on a ticket sold under channel 4
        FinderAdultChild,   // "Adult Child Değiştir" and "Tahsilat Detay"
        FinderBulkChange,   // bulk ticket change page and its design items
        ReportShow,         // "&Raporu Göster"
        ReportDesign,       // "Raporu &Tasarla"
        ReportCreate,       // "Rapor &Oluştur"
        ClosingDateUser,    // date and user choice of the cashier closing
        BekleyenSatisIadesi, // ending a sale that can get no receipt by refunding it whole
    };

    explicit AuthorityGates(int analysisAdminLevel = 8) : m_analysisAdminLevel(analysisAdminLevel) {}

    void setAnalysisAdminLevel(int level) { m_analysisAdminLevel = level; }

    int requiredLevel(Gate gate) const;
    bool allows(Gate gate, int level) const { return level >= requiredLevel(gate); }
    // Throws NeskError with the refusal text of the gate (gates without one only hide or
    // disable, and throw a generic refusal).
    void require(Gate gate, int level) const;
    static QString refusal(Gate gate);

    // A report file needs the level of the digit that begins its name (1 otherwise).
    static int reportFileLevel(const QString &fileName);
    void requireReportFile(const QString &fileName, int level) const;

    // The sale channel stored with each reservation.
    int saleChannel(int level) const { return allows(Gate::SaleChannel4, level) ? 4 : 1; }

private:
    int m_analysisAdminLevel;
};
