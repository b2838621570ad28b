/*
 * Walks IndiceFichas and prints its sheets, either a folder's or just the current one.
 * ImprimeLinhaIndice chooses the printer: the value grid first, otherwise a registered printer
 * found by the leading digits of the code. Rows reach the printers through form.RsFicha, which
 * AbreRecordsetFicha refills. A walk over parent records moves them to form.RsFichaPai, so that
 * child queries can reuse RsFicha. Child queries take their parent key from RegEstabelecimento,
 * RsFichaPai or SeqEmpresaCorrente, so the parent must be current before they run.
 * form.CancelaImpressao is tested between rows and between parent records.
 */
#include "printing/jobs/impressaoPastas.h"

#include "printing/jobs/fichaGenerica.h"
#include "printing/jobs/impressorasFichas.h"
#include "printing/paginaFicha.h"
#include "printkit/paginaImpressao.h"
#include "shell/estadoComandos.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/perfilFicha.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zovi {

namespace {
const QString Todas = "TODAS";
constexpr int FilhasEstabelecimento = 7; // sheets 29 to 35 follow 28 in the index

QString Codigo(int linha) {
    return IndiceFichas[linha][IndiceFicha::Ficha];
}
QString Tabela(int linha) {
    return IndiceFichas[linha][IndiceFicha::Tabela].trimmed();
}
// Number in the first two characters: "50A" gives 50 and "06AR" gives 6. A code that does not
// start with a number gives 0, which matches no case of the dispatch.
int Cabeca(const QString &ficha) {
    bool ok = false;
    const int numero = ficha.left(2).toInt(&ok);
    return ok ? numero : 0;
}
// Stays text because it serves as printer key and as In_Ficha value, where a leading zero counts:
// "03" must not become "3".
QString CabecaTexto(const QString &ficha) {
    return ficha.left(2);
}
// The index row after `linha` when it holds one of the child sheets, else -1.
int LinhaFilha(int linha, int primeira, int ultima) {
    const int seguinte = linha + 1;
    if (seguinte >= LinhasIndiceFichas)
        return -1;
    const int cabeca = Cabeca(Codigo(seguinte));
    return cabeca >= primeira && cabeca <= ultima ? seguinte : -1;
}

void EmBranco(FormImpressao &form, const QString &ficha) {
    ImprimeFichaPelaChave(ChaveImpressora::FichaEmBranco, form, ficha);
}

// Opens the rows and hands them to the sheet's printer, or prints the blank template.
void ListaOuModelo(FormImpressao &form, const QString &chave, const QString &tabela,
                   const QString &tipo, const QString &consulta, const QString &ficha) {
    // `consulta` chooses the query and `ficha` goes to the printer; they differ when the query
    // wants only the two-character head.
    AbreRecordsetFicha(form, tabela, tipo, consulta);
    if (form.RsFicha.Vazio())
        EmBranco(form, ficha);
    else
        ImprimeFichaPelaChave(chave, form, ficha);
    form.RsFicha.Fecha();
}

// Prints sheet 28 for each establishment, followed by its child sheets. With no establishment only
// the blank 28 comes out, without blanks for the children.
void PercorreEstabelecimentos(FormImpressao &form, int linha) {
    AbreRecordsetFicha(form, Tabela(linha), "IPI", "28");
    if (form.RsFicha.Vazio()) {
        form.RsFicha.Fecha();
        EmBranco(form, "28");
        return;
    }
    // The child queries below overwrite RsFicha, so the parent rows move out first. A moved-from
    // object has unspecified content, hence the Fecha before it is used again.
    form.RsFichaPai = std::move(form.RsFicha);
    form.RsFicha.Fecha();
    for (form.RsFichaPai.Primeiro(); !form.RsFichaPai.Fim(); form.RsFichaPai.Proximo()) {
        if (form.CancelaImpressao)
            break;
        // Must precede the child queries, which bind RegEstabelecimento.In_Seq_Estabelecimento to
        // select the rows of this establishment.
        CarregaEstabelecimentoCorrente(form.RsFichaPai.Atual());
        ImprimeFichaPelaChave(ChaveImpressora::Estabelecimento, form, "28");
        // Children are found by position, so they must stand directly after 28 in the index. The
        // first row with a head outside 29 to 35 ends the search, as does the end of the index.
        for (int i = 1; i <= FilhasEstabelecimento && linha + i < LinhasIndiceFichas; ++i) {
            const int filha = linha + i;
            const QString ficha = Codigo(filha);
            const int cabeca = Cabeca(ficha);
            if (cabeca < 29 || cabeca > 35)
                break;
            AbreRecordsetFicha(form, Tabela(filha), "IPI", CabecaTexto(ficha));
            if (form.RsFicha.Vazio())
                EmBranco(form, ficha);
            else if (cabeca == 30 || cabeca == 31)
                ImprimeFichaGenerica(form, ficha, 3);
            else
                ImprimeFichaPelaChave(CabecaTexto(ficha), form, ficha);
            form.RsFicha.Fecha();
        }
    }
    form.RsFichaPai.Fecha();
}

// Prints each operation of sheet 39 or 41 and then its counterpart list, whose number
// ContrapartesDaOperacao gives. Without operations, one blank of each of the two sheets is
// printed.
void PercorreOperacoes(FormImpressao &form, int linha) {
    const QString cabeca = CabecaTexto(Codigo(linha));
    const bool exportacao = OperacaoDeExportacao(cabeca);
    const int contrapartes = ContrapartesDaOperacao(cabeca);
    const int filha = LinhaFilha(linha, contrapartes, contrapartes);
    AbreRecordsetFicha(form, Tabela(linha), "TC", cabeca);
    // Set once per walk, not per operation, and before the test for empty rows.
    form.SeqOperacaoImpressa = 1;
    if (form.RsFicha.Vazio()) {
        form.RsFicha.Fecha();
        EmBranco(form, cabeca);
        EmBranco(form, QString::number(contrapartes));
        return;
    }
    form.RsFichaPai = std::move(form.RsFicha);
    form.RsFicha.Fecha();
    int contador = 0;
    for (form.RsFichaPai.Primeiro(); !form.RsFichaPai.Fim(); form.RsFichaPai.Proximo()) {
        if (form.CancelaImpressao)
            break;
        // Counts from 1 in query order: the third operation prints with ContadorOperacoes at 3.
        form.ContadorOperacoes = ++contador;
        ImprimeFichaPelaChave(exportacao ? ChaveImpressora::OperacaoTC39
                                         : ChaveImpressora::OperacaoTC41,
                              form, cabeca);
        // The index has no counterpart sheet right after this one, so the operations print alone.
        if (filha < 0)
            continue;
        const QString cabecaFilha = CabecaTexto(Codigo(filha));
        // Outside a current-sheet print this query reads In_Seq_Ent_Sai from the current row of
        // RsFichaPai, so it has to run inside the loop, once per operation.
        AbreRecordsetFicha(form, Tabela(filha), "TC", cabecaFilha);
        // Reset for each list, so that a count left by the previous operation does not carry over.
        form.LinhasPagina = 0;
        ImprimeFichaPelaChave(exportacao ? ChaveImpressora::ContratantesTC40
                                         : ChaveImpressora::ContratantesTC42,
                              form, cabecaFilha);
        form.RsFicha.Fecha();
    }
    form.RsFichaPai.Fecha();
}

// Prints sheet 43 for each company, followed by its sheet 44 when that is the next index row.
// Without companies, a blank of both is printed.
void PercorreEmpresas(FormImpressao &form, int linha) {
    const int filha = LinhaFilha(linha, 44, 44);
    AbreRecordsetFicha(form, Tabela(linha), "", "43");
    if (form.RsFicha.Vazio()) {
        form.RsFicha.Fecha();
        EmBranco(form, "43");
        EmBranco(form, "44");
        return;
    }
    form.RsFichaPai = std::move(form.RsFicha);
    form.RsFicha.Fecha();
    for (form.RsFichaPai.Primeiro(); !form.RsFichaPai.Fim(); form.RsFichaPai.Proximo()) {
        if (form.CancelaImpressao)
            break;
        // Set before anything is printed for the company, because the query of sheet 44 selects by
        // this key and not by the declaration.
        SeqEmpresaCorrente = form.RsFichaPai.Campo("In_Seq_Empresa").toLongLong();
        ImprimeFichaPelaChave(ChaveImpressora::EmpresaExterior, form, "43");
        if (filha >= 0)
            ImprimeFichaGenerica(form, Codigo(filha), 1);
    }
    form.RsFichaPai.Fecha();
}

// Prints the sheet of an index row by the dispatch; `pasta` for the folder walks.
void ImprimeLinhaIndice(FormImpressao &form, int linha, bool pasta) {
    const QString ficha = Codigo(linha);
    // Index rows without a code have nothing to print.
    if (ficha.isEmpty())
        return;
    const QString tabela = Tabela(linha);
    const QString cabeca = CabecaTexto(ficha);
    // Tested before the switch, so a case below is reached only by codes for which
    // ColunasFichaGenerica gives 0.
    if (const int colunas = ColunasFichaGenerica(ficha); colunas > 0) {
        // A folder prints an establishment's sheets with the establishment.
        if (pasta && PerfilDaFicha(ficha).pai == RegistroPai::Estabelecimento)
            return;
        ImprimeFichaGenerica(form, ficha, colunas);
        return;
    }
    // Switching on the head lets variants share a case: "50A" and "50B" both use printer "50".
    switch (Cabeca(ficha)) {
    case 1:
    case 2:
        ImprimeFichaPelaChave(cabeca, form, ficha);
        break;
    case 3:
        AbreRecordsetFicha(form, tabela, "", "");
        ImprimeFichaPelaChave(cabeca, form, ficha);
        form.RsFicha.Fecha();
        break;
    case 19:
    case 37:
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
        // The full code goes to the query here, since AbreRecordsetFicha tells "50A" from "50B";
        // the head alone, "50", would lose the ordering by N.
        ListaOuModelo(form, cabeca, tabela, "", ficha, ficha);
        break;
    case 28:
        if (pasta) {
            PercorreEstabelecimentos(form, linha);
            break;
        }
        AbreRecordsetFicha(form, tabela, "IPI", "28");
        if (form.RsFicha.Vazio()) {
            EmBranco(form, ficha);
        } else {
            CarregaEstabelecimentoCorrente(form.RsFicha.Atual());
            ImprimeFichaPelaChave(cabeca, form, ficha);
        }
        form.RsFicha.Fecha();
        break;
    case 29:
        // In a folder, PercorreEstabelecimentos has already printed this sheet. Printed alone, it
        // goes to its printer even when there are no rows.
        if (pasta)
            break;
        AbreRecordsetFicha(form, tabela, "IPI", cabeca);
        ImprimeFichaPelaChave(cabeca, form, ficha);
        form.RsFicha.Fecha();
        break;
    case 32:
    case 33:
    case 34:
    case 35:
        if (!pasta)
            ListaOuModelo(form, cabeca, tabela, "IPI", cabeca, ficha);
        break;
    case 39:
    case 41:
        if (pasta)
            PercorreOperacoes(form, linha);
        else
            ListaOuModelo(form, cabeca, tabela, "TC", cabeca, ficha);
        break;
    case 40:
    case 42:
        if (!pasta)
            ListaOuModelo(form, cabeca, tabela, "TC", cabeca, ficha);
        break;
    case 43:
        if (pasta)
            PercorreEmpresas(form, linha);
        else
            ListaOuModelo(form, cabeca, tabela, "", "43", ficha);
        break;
    case 44:
        if (pasta)
            break;
        // The rows opened here decide between the blank template and the heading followed by the
        // one-column grid, for the company in SeqEmpresaCorrente.
        AbreRecordsetFicha(form, tabela, "", "44");
        if (form.RsFicha.Vazio()) {
            EmBranco(form, ficha);
        } else {
            ImprimeFichaPelaChave(ChaveImpressora::CabecalhoFicha44, form, ficha);
            ImprimeFichaGenerica(form, ficha, 1);
        }
        form.RsFicha.Fecha();
        break;
    default:
        break;
    }
}

// A table name goes into SQL text only when the index of the declaration names it.
QString TabelaDoIndice(const QString &tabela) {
    // Table names cannot be bound as SQL parameters, so they are checked against the index. Case
    // is ignored, and rows without a sheet code do not count.
    for (const auto &linha : IndiceFichas)
        if (!linha[IndiceFicha::Ficha].isEmpty() &&
            linha[IndiceFicha::Tabela].trimmed().compare(tabela, Qt::CaseInsensitive) == 0)
            return NomeTabela(tabela);
    throw ErroZovi(Erro::ObjetoNaoEncontrado, "Tabela fora do índice de fichas: " + tabela);
}
} // namespace

void AbreRecordsetFicha(FormImpressao &form, const QString &tabela, const QString &tipo,
                        const QString &ficha) {
    const QVariant declaracao = RegDeclaracao.In_Declaracao;
    QString sql;
    QVariantList valores;
    // The text for sheet 37 names its own tables, so `tabela` is neither used nor checked in this
    // branch.
    if (ficha == "37") {
        // Activities whose project or benefit is missing from its code table print all the same.
        sql = "SELECT PJ_ATIVIDADES_INCENTIVADAS.*, CB_BENEFICIO_FISCAL.No_Beneficio_Fiscal, "
              "CB_PROJETO.No_Projeto FROM PJ_ATIVIDADES_INCENTIVADAS "
              "LEFT JOIN CB_PROJETO ON PJ_ATIVIDADES_INCENTIVADAS.Co_Projeto = "
              "CB_PROJETO.Co_Projeto "
              "LEFT JOIN CB_BENEFICIO_FISCAL ON PJ_ATIVIDADES_INCENTIVADAS.Co_Beneficio_Fiscal = "
              "CB_BENEFICIO_FISCAL.Co_Beneficio_Fiscal "
              "WHERE PJ_ATIVIDADES_INCENTIVADAS.In_Declaracao = ? ORDER BY "
              "PJ_ATIVIDADES_INCENTIVADAS.N";
        valores = {declaracao};
    } else {
        const QString t = TabelaDoIndice(tabela);
        const QString base = "SELECT * FROM " + t + " WHERE In_Declaracao = ?";
        const int cabeca = Cabeca(ficha);
        // Operations are selected by declaration; their counterparts, in the next branch, by
        // operation. This test must therefore come first, as no parent operation is current yet.
        if (tipo == "TC" && (cabeca == 39 || cabeca == 41)) {
            sql = base + " AND In_Ficha = ? ORDER BY Nu_Ordem";
            valores = {declaracao, ficha};
        } else if (tipo == "TC") {
            // A current-sheet print has no parent walk, so the operation comes from
            // OperacaoEscolhida instead of RsFichaPai.
            const QVariant operacao = ImpressaoFichaCorrente
                                          ? QVariant(OperacaoEscolhida(ficha))
                                          : form.RsFichaPai.Campo("In_Seq_Ent_Sai");
            sql = "SELECT * FROM " + t + " WHERE In_Seq_Ent_Sai = ? AND In_Ficha = ? ORDER BY N";
            valores = {operacao, ficha};
        } else if (tipo == "IPI" && cabeca == 28) {
            sql = base + " ORDER BY Nu_CNPJ_Estabelecimento ASC";
            valores = {declaracao};
        } else if (tipo == "IPI") {
            // The join adds the CNPJ to each child row and supplies the In_Declaracao that the
            // filter tests.
            sql = "SELECT IPI_ESTABELECIMENTOS.Nu_CNPJ_Estabelecimento, " + t +
                  ".* FROM "
                  "IPI_ESTABELECIMENTOS INNER JOIN " +
                  t +
                  " ON "
                  "IPI_ESTABELECIMENTOS.In_Seq_Estabelecimento = " +
                  t + ".In_Seq_Estabelecimento WHERE IPI_ESTABELECIMENTOS.In_Declaracao = ? AND " +
                  t + ".In_Seq_Estabelecimento = ?";
            valores = {declaracao, RegEstabelecimento.In_Seq_Estabelecimento};
            if (cabeca == 29) {
                sql += " ORDER BY IPI_ESTABELECIMENTOS.Nu_CNPJ_Estabelecimento, In_Mes, "
                       "In_Periodo";
            } else if (cabeca == 30 || cabeca == 31) {
                sql += " ORDER BY IPI_ESTABELECIMENTOS.Nu_CNPJ_Estabelecimento";
            } else if (cabeca >= 32 && cabeca <= 35) {
                sql += " AND In_Ficha = ? ORDER BY N";
                // Values must follow the order of the question marks. For "32" they are
                // declaration, establishment and "32", the last one matching the In_Ficha added to
                // the text just above.
                valores.append(ficha);
            }
        } else if (ficha == "44") {
            sql = "SELECT * FROM " + t + " WHERE In_Seq_Empresa = ?";
            valores = {SeqEmpresaCorrente};
        } else if (ficha == "43") {
            sql = base + " ORDER BY No_Empresa ASC, In_Tipo_Empresa ASC, No_Pais ASC";
            valores = {declaracao};
        } else if (ficha == "54") {
            sql = base + " ORDER BY Nu_Ordem";
            valores = {declaracao};
        } else if (QStringList{"19", "49", "50A", "50B", "51", "52", "53", "55"}.contains(ficha)) {
            sql = base + " ORDER BY N";
            valores = {declaracao};
        } else {
            sql = base;
            valores = {declaracao};
        }
    }
    // Records are appended below, so the previous ones must go first. This waits until the values
    // are chosen and the table name has been checked.
    form.RsFicha.Fecha();
    form.SQLFicha = sql;
    QSqlQuery consulta = Executa(sql, valores);
    // All records are copied to memory, so the query ends with this function and later queries
    // cannot disturb a walk over the rows.
    while (consulta.next())
        form.RsFicha.registros.append(consulta.record());
}

void Imprime_Pastas(FormImpressao &form, const QString &pasta) {
    try {
        const bool todas = pasta.toUpper() == Todas;
        int linha = 0;
        // Finds the first row of the folder, matching case exactly. An unknown name runs to the
        // end of the index and prints nothing.
        if (!todas)
            while (linha < LinhasIndiceFichas &&
                   IndiceFichas[linha][IndiceFicha::NomePasta] != pasta)
                ++linha;
        for (; linha < LinhasIndiceFichas; ++linha) {
            // A document whose file failed has dropped itself: the sheets left are not walked.
            if (form.impressora && form.impressora->Abortado())
                form.CancelaImpressao = true;
            // The rows of a folder must be contiguous: if it holds rows 5 to 8, the walk starts at
            // 5 and returns at 9.
            if ((!todas && IndiceFichas[linha][IndiceFicha::NomePasta] != pasta) ||
                form.CancelaImpressao)
                return;
            QCoreApplication::processEvents(); // where a click on Cancel is handled
            ImprimeLinhaIndice(form, linha, true);
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void Imprime_Ficha_Corrente(FormImpressao &form) {
    // An empty FichaCorrente must not match the index rows that have no code. The whole code is
    // compared, and the first match ends the search.
    for (int linha = 0; linha < LinhasIndiceFichas; ++linha)
        if (!FichaCorrente.isEmpty() && Codigo(linha) == FichaCorrente) {
            ImprimeLinhaIndice(form, linha, false);
            break;
        }
    // Cleared only after printing, because AbreRecordsetFicha reads it to choose where the
    // operation key comes from.
    ImpressaoFichaCorrente = false;
}

} // namespace zovi
