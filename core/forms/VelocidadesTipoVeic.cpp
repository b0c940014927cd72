/*
 * Describes the grid columns for speed limits per vehicle type, two of which read the same stored
 * field.
 */
#include "core/forms/VelocidadesTipoVeic.h"

#include "core/lib/PerfilConducao.h"

namespace kdv::forms {

QList<ColunaSubCadastro> colunasVelocidadesTipoVeic() {
    static const QString kVelocidade = QStringLiteral("VLVELOCEXCESSO");
    ColunaSubCadastro tipo;
    tipo.campo = QStringLiteral("CDTPVEIC");
    tipo.titulo = QStringLiteral("Tipo de Veículo");
    tipo.escolha = QStringLiteral("TipoVeic");
    ColunaSubCadastro velocidade;
    velocidade.campo = kVelocidade;
    velocidade.titulo = QStringLiteral("Velocidade");
    ColunaSubCadastro tolerancia;
    tolerancia.campo = kVelocidade;
    tolerancia.titulo = QStringLiteral("Tolerância");
    // Computed from the row on display, so nothing extra is stored: a speed of 85 shows 94, and a
    // null speed shows an empty cell.
    tolerancia.calculada = [](const data::RecordView& r) -> QVariant {
        const QVariant v = r.value(kVelocidade);
        return v.isNull() ? QVariant() : QVariant(ToleranciaVelocidade(v.toInt()));
    };
    return {tipo, velocidade, tolerancia};
}

}  // namespace kdv::forms
