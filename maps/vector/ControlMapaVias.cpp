// Names of the clicked roads and streets, road attachment to the route and the reversal of an
// attached run.
#include <QVariant>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfTable.h"
#include "carto/core/PolyLineSet.h"
#include "carto/widgets/GraphicViewport.h"
#include "maps/vector/DbfTable.h"
#include "maps/vector/UControlMapa.h"
#include "platform/forms/CursorEspera.h"

namespace kdv::maps::vector {

namespace {

enum class Via { Rodovia, RodoviaAS, Rua, Outra };

// The same object, or another table with the same non-blank name; without the blank check two
// unnamed tables would count as one. A null layer matches nothing.
bool mesmaTabela(const carto::TCGFTable* camada, const carto::TGraphicTable& tabela) {
    return camada && (camada == &tabela || (!camada->objectName().isEmpty() &&
                                            camada->objectName() == tabela.objectName()));
}

// A field the name table lacks reads as blank.
QString campo(const DbfTable& t, const QString& nome) {
    return t.HasField(nome) ? t.FieldText(nome) : QString();
}

const QString kSemIdentificacao = QStringLiteral("Sem Identificação");

}  // namespace

// Searches the direct children of this control's parent, itself included, for the control whose
// work table was clicked. Null without a parent or a match.
TControlMapa* TControlMapa::controleDaTabela(const carto::TGraphicTable& table) const {
    if (!parent())
        return nullptr;
    const auto controles = parent()->findChildren<TControlMapa*>(Qt::FindDirectChildrenOnly);
    for (TControlMapa* c : controles)
        if (mesmaTabela(c->LayerTrab().Layer, table))
            return c;
    return nullptr;
}

// Finds the clicked object's name and then acts by m_modoNome: 'R' writes the label at P, any
// other value attaches the road to the route. Nome returns the bare name, while rotulo is the
// longer text for the map. A click on a control's work table only writes that point's text, and a
// name table that fails stops the method before either action.
void TControlMapa::MostraNomeVia(carto::TGraphicTable* Table, int RecordID, QString& Nome,
                                 carto::TFloatPoint P) {
    ui::CursorEspera espera;
    Nome.clear();
    if (!Table)
        return;
    Via via = Via::Outra;
    if (mesmaTabela(LayerRodovias, *Table))
        via = Via::Rodovia;
    else if (mesmaTabela(LayerASRodovias, *Table))
        via = Via::RodoviaAS;
    else if (mesmaTabela(LayerRuas, *Table))
        via = Via::Rua;

    if (via == Via::Outra) {
        TControlMapa* dono = controleDaTabela(*Table);
        if (!dono || !dono->CmTemp)
            return;
        carto::TFloatPoint centro;
        QString texto;
        if (!dono->TextoDoPonto(RecordID, centro, texto))
            texto = QString::number(RecordID);
        dono->CmTemp->InsereTexto(texto, P.X, P.Y);
        if (ObjMapa)
            ObjMapa->Redraw();
        return;
    }

    DbfTable* nomes = via == Via::Rodovia     ? QryRodovia
                      : via == Via::RodoviaAS ? QryASRodovia
                                              : QryRuas;
    const QString falha =
        via == Via::Rodovia ? QStringLiteral(
                                  "Não foi possível acessar a base de Nomes de "
                                  "Rodovias, Verifique!!!")
        : via == Via::RodoviaAS
            ? QStringLiteral(
                  "Não foi possível acessar a base de Nomes de Rodovias AS, "
                  "Verifique!!!")
            : QStringLiteral("Não foi possível acessar a base de Nomes de Ruas, Verifique!!!");
    QString rotulo;
    try {
        // Thrown as a DbfError so that a missing table ends in the same warning as a failing one.
        if (!nomes)
            throw DbfError("no name table");
        // An id absent from the name table leaves Nome and rotulo empty: 'R' mode then writes
        // nothing, while the other mode still attaches the road.
        if (nomes->LocateObject(RecordID)) {
            switch (via) {
                case Via::Rodovia: {
                    Nome = campo(*nomes, QStringLiteral("RODOVIA1"));
                    rotulo = Nome;
                    const QString segunda = campo(*nomes, QStringLiteral("RODOVIA2"));
                    if (!segunda.trimmed().isEmpty())
                        rotulo += QStringLiteral(" / ") + segunda;
                    // With RODOVIA1 "BR-1", RODOVIA2 "SC-2", NOME "Sul" and UF "SC" the label is
                    // "BR-1 / SC-2 Sul - SC". With the first three blank it is "Sem Identificação
                    // - SC", which is why the blank test comes before UF is added.
                    rotulo += QStringLiteral(" ") + campo(*nomes, QStringLiteral("NOME"));
                    if (rotulo.trimmed().isEmpty())
                        rotulo = kSemIdentificacao;
                    rotulo += QStringLiteral(" - ") + campo(*nomes, QStringLiteral("UF"));
                    break;
                }
                case Via::RodoviaAS:
                    Nome = campo(*nomes, QStringLiteral("RODOVIA"));
                    rotulo = Nome.trimmed().isEmpty() ? kSemIdentificacao : Nome;
                    rotulo += QStringLiteral(" - ") + campo(*nomes, QStringLiteral("PAIS"));
                    break;
                default:
                    Nome = nomes->HasField(QStringLiteral("NOME"))
                               ? nomes->FieldText(QStringLiteral("NOME"))
                               : campo(*nomes, QStringLiteral("LOGRADOURO"));
                    if (Nome.trimmed().isEmpty())
                        Nome = kSemIdentificacao;
                    rotulo = Nome;
                    break;
            }
        }
    } catch (const DbfError&) {
        avisa(falha);
        return;
    }

    if (m_modoNome == 'R') {
        if (!rotulo.isEmpty()) {
            if (CmTemp)
                CmTemp->InsereTexto(rotulo, P.X, P.Y);
            if (ObjMapa)
                ObjMapa->Redraw();
        }
        return;
    }
    anexaVia(*Table, RecordID);
}

// Puts the road's vertices into the route as one run, then has the route redrawn. fim tells where
// the run goes: 'F' after the selected last point, 'I' before the selected first point, 'N' before
// an anchor found from the selected object. An object that cannot be read, is no polyline set or
// has no vertices leaves the route unchanged.
void TControlMapa::anexaVia(carto::TGraphicTable& table, int recordId) {
    carto::TSpatialObjInfo info;
    carto::ByteStream dados;
    if (!table.ReadObject(recordId, info, &dados) || info.ObjectType != carto::otPolyLineSet)
        return;
    std::vector<carto::TFloatPoint> vertices;
    // The parts are strung into one list: parts of 3 and 2 vertices give a run of 5, and the gap
    // between them is drawn as a line.
    for (const auto& parte : carto::readCountedParts(dados))
        vertices.insert(vertices.end(), parte.begin(), parte.end());
    if (vertices.empty())
        return;

    // Inverte works on the first marked run it meets, so marks left from before must go before new
    // ones are set.
    for (TTipoID& p : m_pontos)
        if (p.Codigo >= kCodigoInicioInverte && p.Codigo <= kCodigoFimAnexo)
            p.Codigo = 0;
    const int primeiro = indicePrimeiro();
    const int ultimo = indiceUltimo();
    char fim = 'N';
    if (ultimo >= 0 && selecionado(m_pontos[std::size_t(ultimo)].Id))
        fim = 'F';
    else if (primeiro >= 0 && selecionado(m_pontos[std::size_t(primeiro)].Id))
        fim = 'I';
    AtualizaCoordenadas();

    int ancora = -1;  // the record the run attaches to
    carto::TFloatPoint a;
    if (fim == 'F' || fim == 'I') {
        ancora = fim == 'F' ? ultimo : primeiro;
        a = {m_pontos[std::size_t(ultimo)].X, m_pontos[std::size_t(ultimo)].Y};
    } else {
        for (const TTipoID& p : m_pontos)
            if (p.Id > 0) {
                a = {p.X, p.Y};
                break;
            }
        // Read before the selection is cleared, since clearing it would lose the answer.
        const int objeto = objetoSelecionado();
        if (m_layerTrab->Layer && m_layerTrab->Layer->Active())
            m_layerTrab->Layer->ClearSelection();
        // Goes by object id: with ids 3, 5, 8 and object 5 selected, seguinte is 2 and the anchor
        // index 1, so the run goes in between 3 and 5. Without a greater id the last record is the
        // anchor.
        int seguinte = -1;
        for (int i = 0; i < int(m_pontos.size()); ++i)
            if (m_pontos[std::size_t(i)].Id > objeto) {
                seguinte = i;
                break;
            }
        // The record before the first one past the selected object; nothing precedes the first.
        ancora = seguinte < 0 ? int(m_pontos.size()) - 1 : std::max(seguinte - 1, 0);
    }
    // The run takes over the anchor's CorTrecho and Trecho; on an empty route there is no anchor
    // and these values stay.
    std::int16_t cor = -1;
    std::int64_t trecho = 0;
    if (ancora >= 0) {
        TTipoID& r = m_pontos[std::size_t(ancora)];
        r.Codigo = kCodigoAncora;
        cor = r.CorTrecho;
        trecho = r.Trecho;
    }

    // The 112 mark belongs on the end of the run away from the anchor. 'N' inserts in order before
    // the anchor, so that is vertex 0; 'F' appends and 'I' inserts reversed, so it is the last
    // vertex.
    const int fimDaCorrida = fim == 'N' ? 0 : int(vertices.size()) - 1;
    int posicao = fim == 'F' ? -1 : (ancora < 0 ? int(m_pontos.size()) : ancora);
    for (int v = 0; v < int(vertices.size()); ++v) {
        const carto::TFloatPoint& p = vertices[std::size_t(v)];
        const int id = InserePonto(false, 'I', p.X, p.Y, -1, 0, false, false, QString(), cor,
                                   trecho, 'M', true);
        const TTipoID registro{id,  false, 'I', -1,  v == fimDaCorrida ? kCodigoFimAnexo : 0,
                               p.X, p.Y,   {},  cor, trecho,
                               'M'};
        if (fim == 'F') {
            m_pontos.push_back(registro);
        } else {
            // 'I': each before the one added last, so the run ends up reversed in front of the
            // old first point; 'N': in order, before the anchor.
            insereAntesDoIndice(registro, posicao);
            if (fim == 'N')
                ++posicao;
        }
    }

    const double d1 = Distancia(a, vertices.front());
    const double d2 = Distancia(a, vertices.back());
    // Distances of 5 to the first vertex and 1 to the last reverse the run; 1 and 5 keep it, and
    // equal ones reverse. Inverte ends with RedesenhaRota(true) itself, so either branch redraws
    // the route.
    if (d2 <= d1)
        Inverte();
    else
        RedesenhaRota(true);
    if (ObjMapa)
        ObjMapa->Redraw();
    SelecionaFimAnexo();
}

// Excludes the records of the first marked run and adds copies in the opposite order. Without a
// marked run nothing is turned, but the route is still redrawn and SelecionaFimAnexo still called.
void TControlMapa::Inverte() {
    if (m_layerTrab->Layer && m_layerTrab->Layer->Active())
        m_layerTrab->Layer->ClearSelection();
    const int n = int(m_pontos.size());
    auto proximo = [&](int desde, int codigo) {
        for (int j = desde; j < n; ++j)
            if (m_pontos[std::size_t(j)].Codigo == codigo)
                return j;
        return -1;
    };
    // The first marked run: from a 112 up to the next 111 (excluded), from a 110 up to the next
    // 112 (included), or after a 111 up to the next 112 (included); else to the end.
    int inicio = -1, fim = -1, marca = 0;
    for (int i = 0; i < n && inicio < 0; ++i) {
        const int c = m_pontos[std::size_t(i)].Codigo;
        if (c == kCodigoFimAnexo) {
            const int j = proximo(i + 1, kCodigoAncora);
            inicio = i;
            fim = j < 0 ? n - 1 : j - 1;
        } else if (c == kCodigoInicioInverte) {
            const int j = proximo(i + 1, kCodigoFimAnexo);
            inicio = i;
            fim = j < 0 ? n - 1 : j;
        } else if (c == kCodigoAncora) {
            const int j = proximo(i + 1, kCodigoFimAnexo);
            inicio = i + 1;
            fim = j < 0 ? n - 1 : j;
        } else {
            continue;
        }
        marca = c;
    }
    // The range is empty when the anchor is the last record: inicio is then n and fim n - 1.
    if (inicio >= 0 && inicio <= fim) {
        // Copied before MarcaExcluido touches the originals, so the copies do not carry its
        // changes.
        std::vector<TTipoID> corrida(m_pontos.begin() + inicio, m_pontos.begin() + fim + 1);
        for (int i = inicio; i <= fim; ++i)
            MarcaExcluido(i);
        std::vector<TTipoID> invertida(corrida.rbegin(), corrida.rend());
        for (std::size_t k = 0; k < invertida.size(); ++k) {
            TTipoID& r = invertida[k];
            r.Tipo = 'I';
            r.IdVinculo = -1;
            r.Id = 0;
            // A run that followed an anchor loses its marks; otherwise both ends are marked 112.
            if (marca == kCodigoAncora)
                r.Codigo = 0;
            else if (k == 0 || k + 1 == invertida.size())
                r.Codigo = kCodigoFimAnexo;
        }
        if (marca == kCodigoAncora) {
            m_pontos.insert(m_pontos.end(), invertida.begin(), invertida.end());
        } else {
            // Each just before the run's last record, which is now excluded.
            int ultimoDaCorrida = fim;
            // Each insertion pushes the run's last record one place on, so the index follows it:
            // with fim 4 the copies go in at 4, 5, 6 and keep their order.
            for (const TTipoID& r : invertida)
                insereAntesDoIndice(r, ultimoDaCorrida++);
        }
    }
    RedesenhaRota(true);
    SelecionaFimAnexo();
}

}  // namespace kdv::maps::vector
