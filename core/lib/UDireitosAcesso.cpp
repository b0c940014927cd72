/*
 * Loads the application codes of an operator's group into one list shared by the process and
 * answers membership questions from it. CarregaDireitosAcesso has to succeed before
 * PossuiDireitoAcesso can find anything, and each successful load replaces the whole list.
 */
#include "core/lib/UDireitosAcesso.h"

#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"

namespace kdv {

QStringList& ListaDireitosAcesso() {
    static QStringList list;
    return list;
}

bool CarregaDireitosAcesso(const QVariant& codOperador, const QString& prefixo) {
    try {
        bool numeric = false;
        const int operador = codOperador.toString().trimmed().toInt(&numeric);
        // A code that is not an integer is bound as null. In SQL an equality with null holds for
        // no row, so the load then yields an empty list.
        db::Params params{{QStringLiteral("CDOP"), numeric ? QVariant(operador) : QVariant()}};
        QString sql = QStringLiteral(
            " SELECT A.CDAPL FROM APLGRUPO A (NOLOCK) "
            " INNER JOIN OP O (NOLOCK) ON O.CDGRUPO = A.CDGRUPO "
            " WHERE O.CDOP = :CDOP ");
        // The prefix is compared whole, so "%" or "_" in it match only themselves.
        if (!prefixo.isEmpty()) {
            sql += QStringLiteral(" AND LEFT(A.CDAPL, :TAMPREFIXO) = :PREFIXO ");
            params.set(QStringLiteral("TAMPREFIXO"), int(prefixo.size()));
            params.set(QStringLiteral("PREFIXO"), prefixo);
        }
        sql += QStringLiteral(" ORDER BY A.CDAPL ");
        data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
        if (!SelectSQL(q, sql, params))
            return false;
        // Codes are gathered aside and assigned only after the loop, so an exception while reading
        // leaves the previous list whole.
        QStringList codes;
        for (q.first(); !q.eof(); q.next())
            codes << q.fieldByName(QStringLiteral("CDAPL")).asString();
        ListaDireitosAcesso() = codes;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool PossuiDireitoAcesso(const QString& codigo) {
    return ListaDireitosAcesso().contains(codigo, Qt::CaseSensitive);
}

}  // namespace kdv
