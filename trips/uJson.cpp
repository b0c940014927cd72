#include "trips/uJson.h"

#include <QDateTime>
#include <QList>
#include <QMetaProperty>
#include <QObject>
#include <algorithm>
#include <exception>

#include "platform/base/MessageService.h"

namespace {

// The classic type information lists at most this many properties of a class.
constexpr int kMaxPropriedades = 16380;

// Names in the order of the type-information sort: character by character with each
// character's case bit cleared, a name that begins another first.
bool antes(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const ushort x = a.at(i).unicode() & ~0x20;
        const ushort y = b.at(i).unicode() & ~0x20;
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

// A date and time as the classic day count: days since 30/12/1899, the time as the fraction.
double diasClassicos(const QDateTime& momento) {
    if (!momento.isValid())
        return 0;
    static const QDateTime origem(QDate(1899, 12, 30), QTime(0, 0));
    return double(origem.msecsTo(QDateTime(momento.date(), momento.time()))) / 86400000.0;
}

QString numero(double valor) {
    return QString::number(valor, 'g', 15).replace(u',', u'.');
}

// The line of one property, or nothing when its kind or value leaves it out.
QString linha(const QMetaProperty& p, const QVariant& valor) {
    const QString nome = QString::fromLatin1(p.name());
    if (p.isEnumType()) {
        const QMetaEnum e = p.enumerator();
        return nome + u':' + QString::fromLatin1(e.valueToKey(valor.toInt())).toLower() + u',';
    }
    switch (p.metaType().id()) {
        case QMetaType::Bool:
            return nome + (valor.toBool() ? QStringLiteral(":true,") : QStringLiteral(":false,"));
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return valor.toLongLong() > 0 ? nome + u':' + QString::number(valor.toLongLong()) + u','
                                          : QString();
        case QMetaType::Double:
        case QMetaType::Float:
            return valor.toDouble() > 0 ? nome + u':' + numero(valor.toDouble()) + u',' : QString();
        case QMetaType::QDateTime: {
            const double dias = diasClassicos(valor.toDateTime());
            return dias > 0 ? nome + u':' + numero(dias) + u',' : QString();
        }
        case QMetaType::QString:
            return valor.toString().isEmpty()
                       ? QString()
                       : nome + QStringLiteral(":\"") + valor.toString() + QStringLiteral("\",");
        default:
            return {};
    }
}

}  // namespace

void TJson::ObjetoParaJSON(const QObject* objeto, QString& texto) {
    const QString fimLinha = QStringLiteral("\r\n");
    texto.clear();
    try {
        const QMetaObject* meta = objeto->metaObject();
        // the object's own properties: QObject's objectName is no published property
        QList<QMetaProperty> propriedades;
        for (int i = QObject::staticMetaObject.propertyCount();
             i < meta->propertyCount() && propriedades.size() < kMaxPropriedades; ++i)
            propriedades.append(meta->property(i));
        std::stable_sort(propriedades.begin(), propriedades.end(),
                         [](const QMetaProperty& a, const QMetaProperty& b) {
                             return antes(QString::fromLatin1(a.name()),
                                          QString::fromLatin1(b.name()));
                         });
        texto = u'{' + fimLinha;
        for (const QMetaProperty& p : propriedades) {
            const QString l = linha(p, p.read(objeto));
            if (!l.isEmpty())
                texto += l + fimLinha;
        }
        texto += u'}' + fimLinha;
        // the line break after "{", then the comma of the last property line
        texto.remove(1, 1);
        const qsizetype fecha = texto.lastIndexOf(u'}');
        if (fecha - 3 >= 0)
            texto.remove(fecha - 3, 1);
        texto += fimLinha;
    } catch (const std::exception& e) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::Error, QString(),
                             QStringLiteral("Erro ao converter um objeto para JSON. Erro: ") +
                                 QString::fromUtf8(e.what()));
    }
}
