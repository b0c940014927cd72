#pragma once
// The Autotrac reference files: the support points as the tracking technology's reference places
// (the "References" file) and their types as its reference classes (the "ReferenceClasses"
// file). The texts are built from rows without windows; the pair is written all or nothing.

#include <QByteArray>
#include <QList>
#include <QString>

class QWidget;

namespace kdv::data {
class DataSet;
}

namespace kdv::maps {

// One support point as the files show it, each value already as text.
struct PontoAutotrac {
    QString nome;      // trade name (dsFantasia)
    QString id;        // cdApoio
    QString tipo;      // type name (dsTipoApoio)
    QString latitude;  // vlLat as the field shows it (decimal comma)
    QString longitude;
    QString estado;    // state abbreviation
    QString pais;      // country name
    QString cidade;    // city name
    QString endereco;  // street without trailing blanks, a blank and the number
    QString telefone;  // first phone
};

// How the two writers differ: the search window cleans the attribute texts and writes the class
// tags unindented; the register keeps the texts and indents the tags.
enum class OrigemAutotrac { Pesquisa, Cadastro };

// The point of the current row of a query holding the columns CDAPOIO, DSFANTASIA, DSTIPOAPOIO,
// VLLAT, VLLONG, DSSIGLAUF, DSNOMEPAIS, DSNOMECID, DSRUA, NRNUM and NRFONE1. From the search
// window, country, city, address and phone lose the signs and brackets of the export.
PontoAutotrac pontoAutotrac(const data::DataSet& ds, OrigemAutotrac origem);

struct ArquivosAutotrac {
    QByteArray referencias;  // Windows-1252, CR LF
    QByteArray classes;
};

// The pair for points in their order: a class is written each time the type name differs from
// the previous point's.
ArquivosAutotrac montaArquivosAutotrac(const QList<PontoAutotrac>& pontos, OrigemAutotrac origem);

// The names of the pair from the chosen file name.
QString arquivoReferencias(const QString& escolhido);
QString arquivoClasses(const QString& escolhido);

// The file name offered in the save dialog for a trade name: "/" and "(" become "_"; ")" (and,
// from the register, "&") a blank; separators and characters a file name cannot hold become "_",
// so the name stays in the folder the dialog shows.
QString nomeArquivoAutotrac(const QString& nomeFantasia, OrigemAutotrac origem);

// Writes both files, all or nothing. False with the reason when either cannot be written; then
// neither file is left behind.
bool gravaArquivosAutotrac(const QString& escolhido, const ArquivosAutotrac& arquivos,
                           QString& erro);

// The save dialog ("Salvar Arquivo", "XML|*.xml", starting in the executable's path without
// its extension) with the proposed name, then the pair and the closing message (or the error).
// False when nothing was written.
bool salvaArquivosAutotrac(const ArquivosAutotrac& arquivos, const QString& nomeProposto);

// The register's export of one point: "Selecione um ponto de Apoio." without a point; else the
// active point is read (left joins on city, state, country and type) and written as one class
// and one reference. False when nothing was written.
bool exportaPontoAutotrac(int cdApoio);

// The support points of the active routes of a customer (:CDCLI), ordered by type name and code,
// with the columns pontoAutotrac reads.
QString sqlPontosRotasCliente();
// One active point (:CDAPOIO), with the same columns.
QString sqlPontoAutotrac();

}  // namespace kdv::maps
