#pragma once

#include <QLabel>

class ReadConnection;

// The status bar's panel "sbOkuma": where the lists and reports read, shown only while a
// standby is named; the primary standing in for it is shown in the warning colour.
class OkumaDurumuEtiketi : public QLabel
{
    Q_OBJECT

public:
    OkumaDurumuEtiketi(ReadConnection &read, QWidget *parent = nullptr);
    ~OkumaDurumuEtiketi() override;

private:
    void goster();

    ReadConnection &m_read;
};
