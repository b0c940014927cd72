#pragma once
// The registers' child lists as sub-register descriptions: the vehicle's accessories, sensors,
// actuators and customer links, the person's references, bank accounts and customer links; the
// rules both kinds of customer link share; and a list joining a register's pending group.

#include <QString>

#include "core/forms/SubCadastro.h"
#include "registers/PendingGroup.h"

namespace kdv::registers {

namespace listas {
// The lists' names, as the pending groups know them.
inline const QString kAcessorios = QStringLiteral("AcessVeic");
inline const QString kSensores = QStringLiteral("Sensor");
inline const QString kAtuadores = QStringLiteral("Atuador");
inline const QString kVinculosVeiculo = QStringLiteral("VeicCli");
inline const QString kReferencias = QStringLiteral("RefPes");
inline const QString kContas = QStringLiteral("ContaBanco");
inline const QString kVinculosPessoa = QStringLiteral("PFCli");
// Choice lists read by the registers' own rules.
inline const QString kTipoAcessorio = QStringLiteral("TipoAcessorio");
inline const QString kCidade = QStringLiteral("Cidade");
inline const QString kCliente = QStringLiteral("Cliente");
}  // namespace listas

// The accessories; the choice list takes :tipo (vehicle type) and :carroceria (-1: none).
forms::DescricaoSubCadastro DescricaoAcessorios();
// Sensors or actuators: one table told apart by tpAcesSeg.
forms::DescricaoSubCadastro DescricaoSensores(bool atuadores);
forms::DescricaoSubCadastro DescricaoVinculosVeiculo();
forms::DescricaoSubCadastro DescricaoReferencias();
forms::DescricaoSubCadastro DescricaoContas();
forms::DescricaoSubCadastro DescricaoVinculosPessoa();

// Each register's texts for the customer-link rules.
struct TextosVinculo {
    QString tituloRecusa;  // caption of the inactive-contract box
    QString repetido;
    QString segundoF;
};
TextosVinculo TextosVinculosVeiculo();
TextosVinculo TextosVinculosPessoa();

// The shared rules of a customer-link list: a customer without an active contract is refused
// when picked, and ValidaVinculos runs at the save.
void AplicaRegrasVinculo(forms::SubCadastro& vinculos, const TextosVinculo& textos);
// Walking the rows in order: a customer met twice, else a second "F" link; False after the
// message (the list's page shown).
bool ValidaVinculos(forms::SubCadastro& vinculos, const TextosVinculo& textos);

// The list joins the group, written in the order lists are added: it takes the main row's key,
// its numbers and fixed values at the save, is reopened with the main row and checked at the
// Save button.
void AdicionaSubCadastro(PendingGroup& grupo, forms::SubCadastro& lista);

}  // namespace kdv::registers
