/*
 * Keeps the registered parts in one vector sorted by ordem, and builds and searches the code
 * lists. The delimiters on both sides of each code let a plain text search find whole codes only.
 */
#include "contingency/ListasRegra.h"

#include <algorithm>

#include "platform/controls/StringGrid.h"

namespace kdv::contingency {

namespace {

std::vector<RegistroParte>& registro() {
    // Created at the first call, so it exists however early a part registers.
    static std::vector<RegistroParte> partes;
    return partes;
}

}  // namespace

void registraParteLista(RegistroParte parte) {
    auto& partes = registro();
    // Parts of equal ordem keep their order of registration.
    const auto pos =
        std::upper_bound(partes.begin(), partes.end(), parte.ordem,
                         [](int ordem, const RegistroParte& p) { return ordem < p.ordem; });
    partes.insert(pos, std::move(parte));
}

const std::vector<RegistroParte>& partesRegistradas() {
    return registro();
}

// Codes "12", " " and "7" give "|12|7|".
QString MontaListaCodigos(const QStringList& codigos) {
    QString texto;
    for (const QString& c : codigos)
        if (!c.trimmed().isEmpty())
            texto += QLatin1Char('|') + c.trimmed();
    return texto.isEmpty() ? texto : texto + QLatin1Char('|');
}

QString MontaListaCodigos(const controls::StringGrid& grade, const QString& modo) {
    if (modo != QLatin1String("M"))
        return {};
    QStringList codigos;
    // Row 0 is the heading.
    for (int linha = 1; linha < grade.rows(); ++linha)
        codigos << grade.cell(1, linha);
    return MontaListaCodigos(codigos);
}

// In "|12|7|" the code "1" is not found, because "|1|" is searched.
bool ListaContemCodigo(const QString& lista, const QString& codigo) {
    return !codigo.trimmed().isEmpty() &&
           lista.contains(QLatin1Char('|') + codigo.trimmed() + QLatin1Char('|'));
}

}  // namespace kdv::contingency
