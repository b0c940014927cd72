#pragma once
// Address search: a free address text turned into candidate addresses with their coordinates by
// the database's geocoding procedure. The first candidate is the best.

#include <QList>
#include <QString>
#include <memory>

namespace kdv::data {
class DataSet;
}

// One candidate address; every field is text, as the procedure's column of the same name.
class TEndereco {
public:
    QString dsEnderecoCompleto;
    QString dsRua;
    QString nrRua;
    QString dsBairro;
    QString dsCidade;
    QString dsSubRegiao;
    QString dsRegiao;
    QString dsEstado;
    QString dsSiglaEstado;
    QString dsPais;
    QString dsSiglaPais;
    QString dsCep;
    QString vlLatitude;  // decimal degrees as the database renders them
    QString vlLongitude;
};

class TPesquisaEnderecoTarv {
public:
    // Works on the named database connection ("db": the main database).
    explicit TPesquisaEnderecoTarv(const QString& NomeBanco);
    ~TPesquisaEnderecoTarv();
    TPesquisaEnderecoTarv(const TPesquisaEnderecoTarv&) = delete;
    TPesquisaEnderecoTarv& operator=(const TPesquisaEnderecoTarv&) = delete;

    // Replaces the candidates with those of the text, best first. A database error reaches the
    // caller; the list then holds what was read before it.
    void Pesquisa(const QString& Endereco);

    int Count() const { return int(lista_.size()); }
    const TEndereco& Item(int indice) const { return lista_.at(indice); }
    const QList<TEndereco>& Lista() const { return lista_; }
    const QString& NomeBanco() const { return nomeBanco_; }

private:
    QString nomeBanco_;
    std::unique_ptr<kdv::data::DataSet> query_;
    QList<TEndereco> lista_;
};
