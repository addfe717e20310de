#pragma once

#include <QByteArray>
#include <QString>

// The deal site answers with an XML document whose document element holds one text, e.g.
// <string xmlns="...">"token"</string>; that text is the value of the answer.
class XmlCevap
{
public:
    // The value. An empty answer, one that is not XML, or a document element with child
    // elements raises NeskError with a text for the person.
    static QString deger(const QByteArray &body);
};
