#pragma once
// What the trip consultation writes for the tracking providers, as plain functions over rows:
// the Omnilink fixed-width lines of a trip's support points and targets, the Sascar CSV lines of
// its targets gathered in files of 50, and the texts of a target put on an on-board unit.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace kdv::trips {

// A support point or a target as the Omnilink files read it (the targets file has no complement
// and no state code).
struct ItemOmnilink {
    QString nome;
    QVariant latitude;
    QVariant longitude;
    QString rua;
    QString numero;
    QString complemento;
    QString bairro;
    QString cidade;
    QString uf;
    QString cep;
    QString fone1;
    QString fone2;
    QString fax;
};

enum class ArquivoOmnilink { PontosApoio, Alvos };

QString LinhaOmnilink(ArquivoOmnilink arquivo, const QString& cdViag, const ItemOmnilink& item,
                      QChar separador = QLatin1Char(','));
// One line per item; an item whose coordinate texts equal those of the item before it is left
// out.
QStringList LinhasOmnilink(ArquivoOmnilink arquivo, const QString& cdViag,
                           const QList<ItemOmnilink>& itens, QChar separador = QLatin1Char(','));

// A listed target as the Sascar files read it.
struct AlvoSascarViagem {
    QString nome;
    QVariant latitude;
    QVariant longitude;
    QVariant raio;
    QVariant cdpfj;  // the recipient; null when none
};

// "_A", "_B", ... "_Z", then "_AA", "_AB", ...: the suffix of the n-th full file (from 0).
QString SufixoSascar(int n);

// The steps of the Sascar export that meet the operator.
struct PassosSascar {
    // The wrong coordinates gathered so far ("\nAlvo: ...Lat: ... Long: ..." each).
    std::function<void(const QString& coordenadasErradas)> avisaCoordenadas;
    // Offers the lines under the proposed file name; true when they were saved.
    std::function<bool(const QString& nomeProposto, const QStringList& linhas)> ofereceArquivo;
};

// Orders the targets by recipient, writes one line per recipient (every target without one),
// and offers the lines each time 50 are gathered and once at the end; lines of a file the
// operator did not save go with the next.
void ExportaAlvosSascar(const QString& cdViag, const QList<AlvoSascarViagem>& alvos,
                        const PassosSascar& passos);

// The text for an on-board unit: accented letters made plain and signs the units refuse made
// blanks, the length unchanged.
QString LimpaTextoRastreador(const QString& texto);
// The name of a target on the unit: the support point's or the document's code, " - ", the
// name, in exactly 50 characters, cleaned for the unit.
QString NomeAlvoEmbarcado(const QVariant& codigo, const QString& nome);

}  // namespace kdv::trips
