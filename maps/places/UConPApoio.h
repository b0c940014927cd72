#pragma once
// Support-point search: by state, trade name, CNPJ, city (with or without a radius), type, typed
// coordinates with a radius and situation, handing the chosen point back to its register. It
// also exports the grid and, for a customer, the points of the customer's active routes as the
// Autotrac reference files.

#include <QHash>
#include <QPointF>

#include "core/forms/UPesqM2.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;

namespace kdv::maps {
class CoordenadaEdit;
}

class TfrmConPApoio : public TfrmPesqM2 {
    Q_OBJECT
public:
    explicit TfrmConPApoio(QWidget* owner = nullptr);

    QComboBox* cbEstado;  // first item of each list: none
    QLineEdit* dfNomeFantasia;
    QLineEdit* dfCNPJ;  // mask "99.999.999/9999-99;0; "
    QComboBox* cbCidade;
    QLineEdit* dfRaio;  // kilometres
    QComboBox* cbTipo;
    kdv::maps::CoordenadaEdit* edLatitude;
    kdv::maps::CoordenadaEdit* edLongitude;
    QCheckBox* cbAveriguar;
    QCheckBox* cbAveriguando;
    QCheckBox* cbLiberado;
    QCheckBox* cbNaoLiberado;
    QPushButton* btnExportarPontos;
    QGroupBox* gbAutotrac;
    QComboBox* cbCliente;
    QPushButton* btnExpAutotrac;
    QProgressBar* pbProgresso;

    void FormCreate() override;
    void MontaCriterios() override;
    void RetornaSelecao() override;

    void btnExportarPontosClick();
    void btnExpAutotracClick();

protected:
    // The coordinates of a city of the list (latitude, longitude).
    QPointF coordenadaCidade(const QVariant& cidade) const {
        return coordCidades_.value(cidade.toLongLong());
    }

private:
    void limpa();
    void carregaListas();
    void atualizaExportacao();
    QString cnpjDigitado() const;

    QHash<qint64, QString> tipos_;         // type names for the grid
    QHash<qint64, QPointF> coordCidades_;  // city code -> (latitude, longitude)
};
