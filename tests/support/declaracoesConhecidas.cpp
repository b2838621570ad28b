/*
 * Reads a text file of known cells, types its values into the sheets through a fake grid, and
 * compares the expected values with the stored rows and with an exported fixed-width file. The
 * reader sorts the cells into typed, correcting and expected lists; the typing opens a sheet,
 * fills it and saves it, and the two comparisons return one text per mismatch, so an empty list
 * means none was found. Typing works on the global current sheet and grid. The file comparison
 * takes the form of assessment and the CNPJ from the global declaration record, which must already
 * be that of the file compared.
 */
#include "support/declaracoesConhecidas.h"

#include "sheets/engine/colunasPeriodo.h"
#include "support/alteracaoTeste.h"
#include "support/gradeFalsa.h"

#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gradeFicha.h"
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/engine/transportesFicha.h"
#include "sheets/engine/trimestreRegistros.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/moeda.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

namespace zovi::teste {

namespace {

QString PastaDeclaracoes() {
    return QString(ZOVI_TESTS_DIR) + "/sheets/engine/declaracoesConhecidas";
}

// The grid column of the sheet built last that shows the cell's period (as its row stores
// it: an annual sheet's row is of quarter 4) and value column; 0 when none.
int ColunaGradeDaCelula(const FichaEmMontagem &montagem, const DeclaracaoConhecida::Celula &c) {
    const bool mensal = montagem.TipoPeriodo == Periodicidade::Mensal;
    // Columns that show the same period differ by value column, so both have to match. The quarter
    // of a column is first turned into the one its rows are stored under, which is how the cell
    // gives it.
    for (int g = 2; g <= montagem.RegConfigFicha.Nu_Max_Colunas; ++g) {
        const int periodo = mensal
                                ? Mes_Da_Coluna(montagem, g, c.ficha)
                                : TrimestreDosRegistros(montagem, Trimestre_Da_Coluna(montagem, g));
        if (periodo == c.periodo &&
            Coluna_Valor_Da_Coluna(montagem, g, montagem.TipoPeriodo) == c.coluna)
            return g;
    }
    return 0;
}

// The last four texts go in by a single arg call, so a percent sign inside one of them is not
// taken for a place marker.
QString Diferenca(const DeclaracaoConhecida::Celula &c, const QString &obtido) {
    return QString("linha %1: %2 período %3/%4 %5: esperado %6 (%7), obtido %8")
        .arg(c.linhaArquivo)
        .arg(c.ficha)
        .arg(c.periodo)
        .arg(c.coluna)
        .arg(c.campo, c.valor, c.conta, obtido);
}

// Where an item of a sheet stands in its record of a value column: the first character
// (from 0), the width and the format; a width of 0 when the record does not carry it.
struct CampoRegistro {
    int inicio = 0;
    int largura = 0;
    int formato = 0;
};

CampoRegistro CampoDoItem(const QString &ficha, int item, int coluna) {
    QSqlQuery q = Executa("SELECT Nu_Pos_Inicial, Nu_Tamanho, Co_FormatoCol1, Co_FormatoCol2, "
                          "Co_FormatoCol3 FROM DIC_LINHAS WHERE Nu_Ficha = ? AND Nu_Item = ? AND "
                          "Nu_Ordem_Layout <> 0 AND In_Tipo_Apresentacao IN (0, 1, 3)",
                          {ficha, item});
    if (!q.next())
        return {};
    // Value columns 1 to 3 pick the formats at query positions 2 to 4, so coluna must stay in that
    // range. Format 0 gives width 0, which callers read as "not in the record".
    const int formato = q.value(1 + coluna).toInt();
    return {q.value(0).toInt() - 1, formato == 0 ? 0 : q.value(1).toInt(), formato};
}

// The record key's start of a sheet's row (as the writer keys it): "R", the sheet's number,
// a blank or the product's letter, then the period, "00" for a sheet of the year in an
// annual declaration, and the value column.
QString ChaveDaCelula(const DeclaracaoConhecida::Celula &c) {
    const int numero = c.ficha.left(2).toInt();
    const QString periodicidade =
        ValorUnico("SELECT In_Mensal_Trimestral_Anual FROM DIC_FICHAS WHERE Nu_Ficha = ?",
                   {c.ficha})
            .toString()
            .trimmed();
    // Only the key turns the period into "00"; the cell keeps its own, which FiltroCelula needs to
    // find the row.
    const bool doAno = periodicidade == u"TA" && RegDeclaracao.In_Forma_Apuracao == "1";
    // Only sheets 23 and 27 put their letter in the key. Sheet 18A, period 2, column 1 gives "R18
    // 0201", with a blank after the number.
    const QString letra = numero == 23 || numero == 27 ? c.ficha.mid(2, 1) : QString(" ");
    return QString("R%1%2%3%4")
        .arg(c.ficha.left(2), letra)
        .arg(doAno ? 0 : c.periodo, 2, 10, QLatin1Char('0'))
        .arg(c.coluna, 2, 10, QLatin1Char('0'));
}

} // namespace

DeclaracaoConhecida LeDeclaracaoConhecida(const QString &nome) {
    DeclaracaoConhecida d;
    d.perfil = PerfilDeclaracao();
    for (const LinhaConhecida &l : LeLinhasConhecidas(PastaDeclaracoes() + "/" + nome)) {
        const QStringList &partes = l.partes;
        if (l.chave == "perfil" && partes.size() == 2) {
            // The file's entries replace those of the default profile one by one; keys it does not
            // name keep their default.
            d.perfil[partes[0]] = partes[1];
            continue;
        }
        if ((l.chave != "valor" && l.chave != "corrige" && l.chave != "esperado") ||
            partes.size() != 4) {
            // A cell line without exactly four parts also ends up here. A line that is not
            // understood fails the test, but reading goes on to the next.
            if (!LeLinhaRecibo(l.chave, l.resto, l.conta, l.numero, d.recibo, d.impressos))
                ADD_FAILURE() << nome.toStdString() << ":" << l.numero << ": linha sem sentido";
            continue;
        }
        DeclaracaoConhecida::Celula c;
        c.ficha = partes[0];
        // "4/2" is period 4, value column 2; "3" alone is period 3, value column 1.
        const QStringList periodo = partes[1].split('/');
        c.periodo = periodo[0].toInt();
        c.coluna = periodo.size() > 1 ? periodo[1].toInt() : 1;
        bool item = false;
        // A number names an item and is padded to the column name: 5 becomes Linha_05. Other text,
        // such as In_Forma_Calc, is kept as the column name.
        const int n = partes[2].toInt(&item);
        c.campo = item ? QString("Linha_%1").arg(n, 2, 10, QLatin1Char('0')) : partes[2];
        c.valor = partes[3];
        c.conta = l.conta;
        c.linhaArquivo = l.numero;
        (l.chave == "valor"     ? d.valores
         : l.chave == "corrige" ? d.correcoes
                                : d.esperados)
            .append(c);
    }
    return d;
}

// Builds the WHERE clause of the cell's row and overwrites tabela and valores. The values are in
// the order of the question marks and have to be bound together with the clause.
QString FiltroCelula(const DeclaracaoConhecida::Celula &c, qint64 chave, QString &tabela,
                     QVariantList &valores) {
    tabela = ConfigDaFicha(c.ficha).No_Tabela;
    const QStringList colunas = NomesColunas(tabela);
    QStringList condicoes = {"In_Declaracao = ?"};
    valores = {chave};
    const auto condicao = [&](const QString &campo, const QVariant &valor) {
        // Tables differ in their key columns: a condition is added only where the column exists,
        // so the period can be given for both month and quarter.
        if (colunas.contains(campo)) {
            condicoes.append(campo + " = ?");
            valores.append(valor);
        }
    };
    condicao("In_Ficha", c.ficha);
    condicao("In_Mes", c.periodo);
    condicao("In_Trimestre", c.periodo);
    condicao("In_Coluna", c.coluna);
    return " WHERE " + condicoes.join(" AND ");
}

void DigitaNasFichas(const DeclaracaoConhecida &d) {
    DigitaNasFichas(d.valores);
}

// Types the cells in list order, saving a sheet when the next cell belongs to another.
// FichaCorrente must be empty on entry, or the first cell would save or skip a sheet that montagem
// never loaded. A failed ASSERT leaves only this function, with the open sheet unsaved, and the
// caller runs on.
void DigitaNasFichas(const QList<DeclaracaoConhecida::Celula> &celulas) {
    // The window's value.
    FichaEmMontagem montagem;
    GradeFalsa grade(montagem);
    // The window's grid goes with the test: nothing is left pointing at it.
    struct Solta {
        // Declared after the grid, it is destroyed before it, also when an ASSERT returns early.
        ~Solta() {
            GridFicha = nullptr;
            FichaCorrente.clear();
        }
    } solta;
    for (const auto &c : celulas) {
        if (c.ficha != FichaCorrente) {
            if (!FichaCorrente.isEmpty())
                ASSERT_TRUE(Grava_Ficha(montagem, FichaCorrente)) << FichaCorrente.toStdString();
            // The sheet's window opens: its grid is built from the sheet.
            FichaCorrente = c.ficha;
            Configura_Ficha(montagem, &grade, true);
            ASSERT_EQ(montagem.FichaCarregada, c.ficha);
        }
        const int g = ColunaGradeDaCelula(montagem, c);
        ASSERT_GT(g, 0) << c.linhaArquivo << ": período sem coluna";
        // This option bypasses the grid and is indexed by the month number itself, not by month
        // minus one.
        if (c.campo == u"In_Forma_Calc") {
            // The month's option of the estimate's base.
            montagem.aFormaCalculoMensal.at(size_t(c.periodo)) = c.valor;
            continue;
        }
        ASSERT_TRUE(c.campo.startsWith("Linha_")) << c.linhaArquivo << ": campo sem digitação";
        const int linha = montagem.LinhaDoItem(c.campo.mid(6).toInt());
        grade.Clica(linha, g);
        // The click may leave the selection on another row, so the row reached is checked before
        // typing.
        ASSERT_EQ(grade.r, linha) << c.linhaArquivo << ": a linha não é digitável";
        ASSERT_EQ(Tipo_Captacao_Linha(montagem, linha, g), CaptacaoDigitavel)
            << c.linhaArquivo << ": a linha não é digitável";
        // Typed as a user types an amount: without the thousands separators.
        grade.Digita(Moeda::DeTexto(c.valor).value_or(Moeda()).TextoRegional().remove('.'));
        ASSERT_TRUE(grade.Confirma()) << c.linhaArquivo << ": valor recusado";
    }
    // The loop saves only on a change of sheet, so the last one is saved here.
    if (!FichaCorrente.isEmpty())
        ASSERT_TRUE(Grava_Ficha(montagem, FichaCorrente)) << FichaCorrente.toStdString();
}

QStringList ConfereValoresConhecidos(const DeclaracaoConhecida &d, qint64 chave) {
    QStringList diferencas;
    for (const auto &c : d.esperados) {
        QString tabela;
        QVariantList valores;
        const QString filtro = FiltroCelula(c, chave, tabela, valores);
        const QVariant lido = ValorUnico(
            "SELECT " + NomeColuna(tabela, c.campo) + " FROM " + tabela + filtro, valores);
        const Moeda esperado = Moeda::DeTexto(c.valor).value_or(Moeda());
        const Moeda obtido = Moeda::DeVariant(lido);
        // Amounts are compared as Moeda, not as text. An expected text that cannot be read counts
        // as zero.
        if (!lido.isValid() || obtido != esperado)
            diferencas.append(Diferenca(c, lido.isValid() ? obtido.TextoRegional() : "nada"));
    }
    return diferencas;
}

QStringList ConfereArquivoConhecido(const DeclaracaoConhecida &d, const QString &arquivo) {
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        return {"sem o arquivo " + arquivo};
    // Latin-1 gives one character per byte, so the positions of the layout hold as string indexes.
    const QStringList registros = QString::fromLatin1(entrada.readAll()).split("\r\n");
    const QString identificacao = RegDeclaracao.Nu_CNPJ.texto();
    QStringList diferencas;
    for (const auto &c : d.esperados) {
        if (!c.campo.startsWith("Linha_"))
            continue;
        const CampoRegistro campo = CampoDoItem(c.ficha, c.campo.mid(6).toInt(), c.coluna);
        // Cells the record does not carry are skipped without a message; only
        // ConfereValoresConhecidos checks them.
        if (campo.largura == 0)
            continue;
        const QString chave = ChaveDaCelula(c) + identificacao;
        const auto registro = std::find_if(registros.begin(), registros.end(),
                                           [&](const QString &r) { return r.startsWith(chave); });
        if (registro == registros.end()) {
            diferencas.append(Diferenca(c, "sem o registro " + chave));
            continue;
        }
        const QString texto = registro->mid(campo.inicio, campo.largura);
        bool numero = false;
        const qint64 n = texto.toLongLong(&numero);
        // The record has no decimal point: formats 16 and 31 imply four decimals, the others two.
        // The digits 12345 stand for 1.2345 or 123.45, and are brought to the scale of Moeda
        // before comparing.
        const qint64 fator = campo.formato == 16 || campo.formato == 31 ? 10000 : 100;
        const Moeda esperado = Moeda::DeTexto(c.valor).value_or(Moeda());
        if (!numero || n * (Moeda::Escala / fator) != esperado.Bruto())
            diferencas.append(Diferenca(c, "\"" + texto + "\" no registro"));
    }
    return diferencas;
}

} // namespace zovi::teste
