/*
 * Turns a table of short cases into declarations filled in the database for tests. PerfilForma
 * overlays a case's characteristics on a full profile, switches off the flags that such a
 * declaration may not carry and derives its period columns through the global RegNova, which it
 * overwrites. CriaDeclaracaoForma creates the declaration from that profile, corrects by direct
 * SQL the rows that do not suit the case, and deletes those of sheets outside the index before the
 * final completion. FixturasCheias wraps these cases and the other full declarations in functions,
 * so nothing reaches the database until one is called.
 */
#include "support/declaracoesFormas.h"

#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"

#include "declarations/perfilDeclaracao.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/indiceFichas.h"
#include "store/periodosDeclaracao.h"
#include "store/regNova.h"
#include "store/tabelasDeclaracao.h"
#include "store/textos.h"

#include <QSet>
#include <QSqlQuery>

#include <tuple>

namespace zovi::teste {

namespace {

// A column missing from the profile reads as an empty string, which matches none of the codes
// tested below.
QString Texto(const QVariantMap &p, const char *coluna) {
    return p.value(coluna).toString();
}

bool Em(const QString &valor, std::initializer_list<const char *> lista) {
    for (const char *v : lista)
        if (valor == v)
            return true;
    return false;
}

// The optional flags that the R01 checks refuse for the declaration's form of taxation,
// qualification, entity type and situation, turned off; the others stay as PerfilCompleto
// ticks them.
void DeixaMarcasAdmitidas(QVariantMap &p) {
    // These codes stay fixed for the whole function: what follows changes other columns only, so
    // the conditions can be worked out once here.
    const QString ft = Texto(p, "In_Forma_Tributacao"), qpj = Texto(p, "In_Qualificacao_PJ");
    const QString te = Texto(p, "In_Tipo_Entidade_Imunes_Isentas");
    const bool especial = Texto(p, "In_Situacao_Declaracao") == "1";
    const bool lucroReal = Em(ft, {"1", "4", "8", "9"});
    const bool imuneIsenta = Em(ft, {"6", "7"});
    const bool entidadeRET = Em(te, {"06", "12"});
    // Wider than entidadeRET by code 11 alone: such an entity gets neither In_RET nor the
    // PIS/Cofins flags, while 06 and 12 can still get In_RET.
    const bool entidadeSemPis = Em(te, {"06", "11", "12"});
    // Refis admits neither financial nor insurance companies, nor the pension funds and their
    // kin among the exempt entities.
    if (Em(qpj, {"2", "3"}) || (ft == "7" && Em(te, {"00", "01", "02", "03", "06", "11", "12"})))
        p["In_Refis"] = "0";
    // Read after the line above may have cleared In_Refis, because two later flags depend on it.
    // With form 2 and qualification 2, In_Refis becomes "0", so In_Lucro_Exterior and
    // In_Isencao_Reducao are turned off too.
    const bool refis = Texto(p, "In_Refis") == "1";

    // Only ever clears: an admitted flag keeps the value that the profile brought, so one that was
    // already off is not turned on here.
    const auto desliga = [&](const char *marca, bool admitida) {
        if (!admitida)
            p[marca] = "0";
    };
    desliga("In_Lucro_Inflacionario", lucroReal);
    desliga("In_Lucro_Exploracao", lucroReal && qpj == "1");
    desliga("In_AtivRural", lucroReal && qpj == "1");
    desliga("In_FinorFinamFunres", lucroReal);
    desliga("In_Oper_Exterior", !imuneIsenta);
    desliga("In_Oper_Exterior_Pessoa", !imuneIsenta);
    desliga("In_Lucro_Exterior", !imuneIsenta && (refis || !Em(ft, {"2", "5"})));
    desliga("In_Isencao_Reducao", refis && Em(ft, {"2", "5"}));
    // Form 6 never keeps this flag, form 7 keeps it only for entities 06, 11 and 12, and the other
    // forms keep it whatever the entity.
    desliga("In_Fundos_Clubes", ft != "6" && (ft != "7" || entidadeSemPis));
    desliga("In_RET", !especial && (Em(qpj, {"2", "3"}) || (qpj == "0" && entidadeRET)));
    // Qualifications 2 and 3 always fail this test, and so does a special situation; the ten
    // product flags below then go off together with the main one, so no product stays ticked
    // without it.
    const bool diferenciadas = !especial && (qpj == "1" || (qpj == "0" && !entidadeSemPis));
    desliga("In_PisPasepCofinsDiferenciadas", diferenciadas);
    if (!diferenciadas)
        for (const char *produto : {"In_Combustiveis", "In_Produtos_Farmaceuticos", "In_Perfumaria",
                                    "In_Maquinas_Agricolas", "In_Pneumaticos", "In_Bebidas",
                                    "In_Embalagens", "In_AutoPecas", "In_ZF_Manaus", "In_Papel"})
            p[produto] = "0";
    // The non-cumulative regime where the form allows a regime, none where it does not.
    const bool regime =
        !especial && ((qpj == "1" && lucroReal) || (qpj == "0" && (ft == "6" || !entidadeSemPis)));
    // Assigned outright, unlike the flags above, so the profile's own value is lost. Outside a
    // special situation, qualification 1 with form 1 gets "2" and with form 2 gets "0".
    // CriaDeclaracaoForma later reads this column to decide whether In_Metodo is kept.
    p["In_PisPasepCofinsRegimeCumulativo"] = regime ? "2" : "0";
}

// The derived period columns of DECLARACAO, as the new-declaration dialog stores them.
const char *const ColunasDerivadas[] = {
    "In_Forma_Apuracao",
    "In_Trimestres_Real",
    "In_Trimestres_Presumido",
    "In_Trimestres_Arbitramento",
    "In_Trimestres_Periodo",
    "In_Periodos_Estimativa",
    "In_Trimestres_Apuracao_IR_CSLL",
    "In_Meses_Real",
    "In_Meses_Presumido",
    "In_Meses_Arbitramento",
    "In_Meses_Periodo",
    "In_Meses_Apuracao_IR_CSLL",
    "In_IPI_Meses",
};

// Copies the profile's choices into RegNova, runs the period calculation and copies the results
// back into the profile. The dates and the IPI options go in as arguments, while the other choices
// are set in the global record, so they must all be there before the call.
void DerivaPeriodos(QVariantMap &p) {
    // A fresh record, so that nothing left by a declaration made earlier in the same run enters
    // this calculation. n refers to the global itself, not to a copy.
    RegNova = TypeNova();
    TypeNova &n = RegNova;
    n.In_Forma_Tributacao = Texto(p, "In_Forma_Tributacao");
    n.In_Forma_Apuracao = Texto(p, "In_Forma_Apuracao");
    n.In_Situacao_Declaracao = Texto(p, "In_Situacao_Declaracao");
    n.In_Refis = Texto(p, "In_Refis");
    n.In_Paes = Texto(p, "In_Paes");
    // The dialog offers a regime for the period's quarters alone.
    QString codigos = Texto(p, "In_Trimestres_Apuracao_IR_CSLL");
    // Dates are day and month, so the month starts at position 2, and the integer division gives
    // its quarter: "3006" is month 6, (6 + 2) / 3 = 2, and "3112" is month 12, 14 / 3 = 4. A blank
    // date gives 0, and a blank final date would therefore clear every quarter's code.
    const int primeiro = (Texto(p, "Da_Periodo_Inicial").mid(2, 2).toInt() + 2) / 3;
    const int ultimo = (Texto(p, "Da_Periodo_Final").mid(2, 2).toInt() + 2) / 3;
    for (int q = 1; q <= codigos.size(); ++q)
        if (q < primeiro || q > ultimo)
            codigos[q - 1] = '0';
    // Holds one code per quarter, with those outside the period already "0": for a period from
    // January to "3006", "1111" arrives here as "1100".
    n.In_Trimestres_Apuracao_IR_CSLL = codigos;
    n.In_Trimestres_Arbitramento = Texto(p, "In_Trimestres_Arbitramento");
    n.In_IPI = Texto(p, "In_IPI");
    n.In_IPI_Mensal = "0";
    n.MesLimiteIPI = "00";
    CalculaPeriodosDeclaracao(Texto(p, "Da_Periodo_Inicial"), Texto(p, "Da_Periodo_Final"),
                              n.In_IPI.texto(), n.In_IPI_Mensal.texto());
    // Only the columns named in ColunasDerivadas return to the profile. Other text columns of the
    // record are passed over, so a field that this function never filled in cannot overwrite a
    // value of the case.
    for (const auto &[coluna, valor] : ColunasTextoNova())
        for (const char *derivada : ColunasDerivadas)
            if (coluna == derivada)
                p[coluna] = valor;
    p["In_IPI_Mensal"] = "0";
    p["In_IPI_Muda_Mes"] = n.In_IPI_Muda_Mes;
    p["Pri_Trimestre_Periodo"] = n.Pri_Trimestre_Periodo;
    p["Ult_Trimestre_Periodo"] = n.Ult_Trimestre_Periodo;
    p["Pri_Mes_Periodo"] = n.Pri_Mes_Periodo;
    p["Ult_Mes_Periodo"] = n.Ult_Mes_Periodo;
    p["Pri_Trimestre_Arbitramento"] = n.Pri_Trimestre_Arbitramento;
    p["In_Qtd_Trimestres_Periodo"] = ValorTexto(n.In_Qtd_Trimestres_Periodo.texto());
    p["In_Qtd_Meses_Periodo"] = ValorTexto(n.In_Qtd_Meses_Periodo.texto());
}

// A receipt number of a rectified declaration: ten digits and the two check digits.
QString ReciboRetificado() {
    // Each check digit is worked out with a 0 in its own position, over 11 and then 12 characters.
    // The first must be appended before the second is calculated, since it is one of the digits
    // that the second covers. The result has twelve digits.
    QString numero = "1234567890";
    numero += CalculaDigitoModulo11(numero + "0", 11, 9).trimmed();
    numero += CalculaDigitoModulo11(numero + "0", 12, 9).trimmed();
    return numero;
}

// Removes the rows of the sheets that the declaration's sheet index leaves out: the full
// declaration fills every list whatever its profile. Dependent rows go with their parents.
void RemoveFichasForaDoIndice(qint64 chave) {
    // Works from the IndiceFichas in memory, which must be the one built for this declaration:
    // chave only selects the rows to delete and does not load the index.
    QSet<QString> fichas, tabelas;
    for (const auto &entrada : IndiceFichas) {
        // The first entry with a blank sheet ends the index, and whatever follows it is not read.
        if (entrada[IndiceFicha::Ficha].isEmpty())
            break;
        fichas.insert(entrada[IndiceFicha::Ficha]);
        // Kept in upper case because the dictionary may write the same table name in another case,
        // and QSet compares exactly.
        tabelas.insert(entrada[IndiceFicha::Tabela].toUpper());
    }
    QSqlQuery q = Executa("SELECT Nu_Ficha, No_Tabela FROM DIC_FICHAS ORDER BY Nu_Ficha");
    while (q.next()) {
        const QString ficha = q.value(0).toString(), tabela = q.value(1).toString();
        // DECLARACAO is skipped even when its sheet is out of the index: deleting from it would
        // remove the declaration itself.
        if (fichas.contains(ficha) || tabela.isEmpty() ||
            tabela.compare("DECLARACAO", Qt::CaseInsensitive) == 0)
            continue;
        const QStringList colunas = NomesColunas(tabela);
        if (!colunas.contains("In_Declaracao", Qt::CaseInsensitive))
            continue;
        // A table with In_Ficha can serve several sheets, so only the rows of the absent sheet go.
        // Without that column the rows cannot be told apart by sheet, and the table is emptied for
        // the declaration only when no sheet in the index uses it.
        if (colunas.contains("In_Ficha", Qt::CaseInsensitive))
            ExecutaComando("DELETE FROM " + NomeTabela(tabela) +
                               " WHERE In_Declaracao = ? AND In_Ficha = ?",
                           {chave, ficha});
        else if (!tabelas.contains(tabela.toUpper()))
            ExecutaComando("DELETE FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?",
                           {chave});
    }
}

} // namespace

QList<DeclaracaoForma> DeclaracoesFormas() {
    QList<DeclaracaoForma> d;
    // Appends a case and returns it so that one characteristic can be set on the same line; a
    // second one goes through d.last(). Use the reference at once: the next append may move the
    // list's elements.
    const auto caso = [&](const QString &nome, int forma) -> DeclaracaoForma & {
        d.append(DeclaracaoForma());
        d.last().nome = nome;
        d.last().forma = forma;
        return d.last();
    };
    caso("Real_Trimestral", 1).apuracao = "2";
    caso("Real_InstituicaoFinanceira", 1).qualificacao = "2";
    caso("Real_Seguradora_Trimestral", 1).qualificacao = "3";
    d.last().apuracao = "2";
    caso("Presumido", 2);
    caso("Presumido_Retificadora", 2).retificadora = true;
    caso("Presumido_SituacaoEspecial", 2).especial = true;
    caso("Presumido_SituacaoEspecial_MeioDoAno", 2).especial = true;
    d.last().evento = "3006";
    caso("Arbitrado", 3);
    caso("Arbitrado_InstituicaoFinanceira", 3).qualificacao = "2";
    caso("RealArbitrado_Trimestral", 4);
    caso("RealArbitrado_Anual", 4).apuracao = "1";
    caso("RealArbitrado_Seguradora", 4).qualificacao = "3";
    caso("RealArbitrado_Rural", 4).rural = true;
    caso("PresumidoArbitrado", 5);
    caso("Imune_Anual", 6);
    caso("Imune_Trimestral", 6).apuracao = "2";
    caso("Isenta_Anual", 7).apuracao = "1";
    caso("Isenta_Trimestral", 7).apuracao = "2";
    // With apuracao left empty, PerfilForma keeps the In_Forma_Apuracao of PerfilCompleto, unlike
    // in the two cases above.
    caso("Isenta_Desobrigada", 7);
    caso("RealPresumido", 8);
    caso("RealPresumido_SituacaoEspecial", 8).especial = true;
    caso("RealPresumido_SituacaoEspecial_MeioDoAno", 8).especial = true;
    d.last().evento = "3006";
    // One code per quarter: the event on "3006" ends the period in the second quarter, so only the
    // first two positions are filled.
    d.last().regimes = "3200";
    caso("RealPresumidoArbitrado", 9);
    caso("RealPresumidoArbitrado_Retificadora", 9).retificadora = true;
    return d;
}

QVariantMap PerfilForma(const DeclaracaoForma &d) {
    QVariantMap p = PerfilCompleto(d.forma, d.qualificacao, d.rural);
    if (!d.apuracao.isEmpty())
        p["In_Forma_Apuracao"] = d.apuracao;
    if (!d.regimes.isEmpty())
        p["In_Trimestres_Apuracao_IR_CSLL"] = d.regimes;
    // A special situation ends the period on the day of the event: "3006" gives Da_Evento
    // "30062005" and Da_Periodo_Final "3006".
    if (d.especial) {
        p["In_Situacao_Declaracao"] = "1";
        p["In_Evento"] = "3";
        p["Da_Evento"] = d.evento + "2005";
        p["Da_Periodo_Final"] = d.evento;
    }
    if (d.retificadora) {
        p["In_Retificadora"] = "1";
        p["Nu_RecDecRetificada"] = ReciboRetificado();
    }
    // Both steps read the values set above, so they come last, and in this order: DerivaPeriodos
    // hands In_Refis to the calculation, and this call may have just cleared it.
    DeixaMarcasAdmitidas(p);
    DerivaPeriodos(p);
    return p;
}

qint64 CriaDeclaracaoForma(const DeclaracaoForma &d) {
    const QVariantMap perfil = PerfilForma(d);
    const qint64 chave = CriaDeclaracaoCheiaDigitada(perfil);
    // The registration fills in the method of the non-cumulative regime only.
    if (perfil.value("In_PisPasepCofinsRegimeCumulativo").toString() != "2")
        ExecutaComando("UPDATE DECLARACAO SET In_Metodo = '0' WHERE In_Declaracao = ?", {chave});
    if (d.especial)
        ExecutaComando("UPDATE DECLARACAO SET Da_Evento = ? WHERE In_Declaracao = ?",
                       {perfil.value("Da_Evento"), chave});
    // The bookkeeping option of sheet 56B belongs to presumed profit alone.
    if (!QStringList{"2", "5"}.contains(perfil.value("In_Forma_Tributacao").toString()))
        ExecutaComando("UPDATE PJ_INFORMACOES_GERAIS_PRESUMIDO SET In_Escrituracao = '0' "
                       "WHERE In_Declaracao = ?",
                       {chave});
    // Sheet 50B lists managers and their pay, without the partners' country, kind,
    // qualification and shares.
    ExecutaComando("UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET Co_Pais = NULL, In_PF_PJ = NULL, "
                   "In_Qualificacao_Socio = NULL, Va_Percentual_Total = 0, "
                   "Va_Percentual_Votante = 0 WHERE In_Declaracao = ? AND In_Ficha = '50B'",
                   {chave});
    if (d.especial) {
        // Nothing after the event: the establishments end by then and the Paes months after it
        // are closed to typing.
        const QString fim = d.evento.mid(2, 2) + d.evento.left(2);
        // Dates are turned to month and day before comparing, since day-first text does not sort
        // by date: 15 July is "1507", below "3006", but as "0715" it is above "0630". The
        // establishment with the lowest sequence takes the event date in any case, so at least one
        // ends exactly with the period.
        ExecutaComando("UPDATE IPI_ESTABELECIMENTOS SET Da_Periodo_Final = ? WHERE "
                       "In_Declaracao = ? AND (substr(Da_Periodo_Final, 3, 2) || "
                       "substr(Da_Periodo_Final, 1, 2) > ? OR In_Seq_Estabelecimento = (SELECT "
                       "min(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS WHERE "
                       "In_Declaracao = ?))",
                       {d.evento, chave, fim, chave});
        // Their months as the establishment window derives them, no balance after the end.
        QSqlQuery q = Executa("SELECT In_Seq_Estabelecimento, Da_Periodo_Inicial, "
                              "Da_Periodo_Final FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?",
                              {chave});
        // The rows are gathered before any change because the loop below updates the very table
        // that the query is reading.
        QList<std::tuple<qint64, int, int>> estabelecimentos;
        while (q.next())
            estabelecimentos.append({q.value(0).toInt(), q.value(1).toString().mid(2, 2).toInt(),
                                     q.value(2).toString().mid(2, 2).toInt()});
        for (const auto &[seq, inicio, final] : estabelecimentos) {
            // One position per month, '1' from the first to the last: January to June gives
            // "111111000000". An establishment that starts after its new end keeps twelve zeros.
            // Both months must lie from 1 to 12, as m - 1 indexes the string.
            QString mesesIPI(12, '0');
            for (int m = inicio; m <= final; ++m)
                mesesIPI[m - 1] = '1';
            ExecutaComando("UPDATE IPI_ESTABELECIMENTOS SET In_Cria_IPI_Meses = ? WHERE "
                           "In_Seq_Estabelecimento = ?",
                           {mesesIPI, seq});
            ExecutaComando("DELETE FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = ? AND "
                           "CAST(In_Mes AS INTEGER) > ?",
                           {seq, final});
        }
        // Each '0' in the derived months closes the line of that month: if positions 7 to 12 are
        // '0', Linha_07 to Linha_12 are set to 0.
        const QString meses = perfil.value("In_Meses_Periodo").toString();
        QStringList zerados;
        for (int m = 1; m <= meses.size(); ++m)
            if (meses[m - 1] == '0')
                zerados.append(QString("Linha_%1 = 0").arg(m, 2, 10, QChar('0')));
        // When no month is closed the list is empty, and an UPDATE with nothing after SET would be
        // invalid SQL.
        if (!zerados.isEmpty())
            ExecutaComando("UPDATE PJ_INFORMACOES_PAES SET " + zerados.join(", ") +
                               " WHERE In_Declaracao = ?",
                           {chave});
    }
    // Deletion comes before completion, and completion comes after every direct SQL change: a
    // correction added below it would not be taken into account.
    RemoveFichasForaDoIndice(chave);
    CompletaComoOPrograma(chave);
    return chave;
}

// Each entry holds its own copy of the profile or case, because the lists it comes from are gone
// by the time a test calls it. Profiles are numbered from 1 in list order, so inserting one
// renames those after it.
std::vector<FixturaCheia> FixturasCheias() {
    std::vector<FixturaCheia> fixturas = {{"Importavel", CriaDeclaracaoCheiaImportavel}};
    const QList<PerfilTeste> perfis = PerfisCompletos();
    for (qsizetype i = 0; i < perfis.size(); ++i)
        fixturas.push_back({"Perfil" + QString::number(i + 1),
                            [p = perfis[i].perfil] { return CriaDeclaracaoCheia(p); }});
    for (const DeclaracaoForma &forma : DeclaracoesFormas())
        fixturas.push_back({"Forma_" + forma.nome, [forma] { return CriaDeclaracaoForma(forma); }});
    return fixturas;
}

} // namespace zovi::teste
