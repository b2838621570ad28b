/*
 * Reads the symbol, mask and sheet tables into lists shared by the program and answers sheet
 * look-ups from memory. CarregaDicionarios runs the three loaders and turns an ErroZovi from them
 * into a message and the end of the program. Both look-ups find their entry through
 * EntradaDaFicha, so the dictionary must be loaded first, or they throw. ColunasFicha, the
 * ValorFicha indices and the positions in an entry share one order, so an index also gives the
 * column's place in the query.
 */
#include "store/dicionarioFichas.h"

#include "store/consulta.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"
#include "store/leituraRegistro.h"
#include "store/mensagens.h"

#include <QSqlRecord>

#include <limits>

namespace zovi {

namespace {

// The DIC_FICHAS column behind each value of an entry; the folder name comes from DIC_PASTAS.
const char *const ColunasFicha[QtdValoresFicha] = {
    "Nu_Ficha",
    "In_Mensal_Trimestral_Anual",
    "No_Descricao",
    "No_Descricao_Impressao",
    "No_Pasta",
    "Nu_Max_Colunas",
    "Nu_Max_Linhas",
    "Nu_Pri_Col_Captacaocol1",
    "Nu_Ult_Col_Captacaocol1",
    "Nu_Pri_Lin_Util_col1",
    "Nu_Ult_Lin_Util_col1",
    "Nu_Pri_Lin_Foco_col1",
    "Nu_Pri_Col_Captacaocol2",
    "Nu_Ult_Col_Captacaocol2",
    "Nu_Pri_Lin_Util_col2",
    "Nu_Ult_Lin_Util_col2",
    "Nu_Pri_Lin_Foco_col2",
    "Nu_Pri_Col_Captacaocol3",
    "Nu_Ult_Col_Captacaocol3",
    "Nu_Pri_Lin_Util_col3",
    "Nu_Ult_Lin_Util_col3",
    "Nu_Pri_Lin_Foco_col3",
    "Ds_Cabec_Col1",
    "Ds_Cabec_Col2",
    "Ds_Cabec_Col3",
    "No_Tabela",
    "Nu_Tamanho_Registro",
    "Nu_Pri_Cpo_Tabela",
    "nu_ult_cpo_tabela",
    "Nu_Qtd_Colunas",
};

// Values kept as text, "" when the column is Null; the others keep the column's value.
bool TextoVazioQuandoNulo(int indice) {
    using namespace ValorFicha;
    // For these columns toString turns Null into "" at loading. A Null number, or a Null
    // No_Descricao, stays Null in the entry and is converted only by ConfigDaFicha.
    switch (indice) {
    case In_Mensal_Trimestral_Anual:
    case No_Descricao_Impressao:
    case No_Pasta:
    case Ds_Cabec_Col1:
    case Ds_Cabec_Col2:
    case Ds_Cabec_Col3:
    case No_Tabela:
        return true;
    default:
        return false;
    }
}

// Reads a code table of texts by code: each row's code may not exceed its own row number.
QStringList CarregaTextosPorCodigo(const QString &tabela, const QString &colunaCodigo,
                                   const QString &colunaTexto) {
    QStringList textos;
    // The row order matters, because each code is checked against the position of its row.
    QSqlQuery q = Executa(QString("SELECT %1, %2 FROM %3 ORDER BY rowid")
                              .arg(NomeColuna(tabela, colunaCodigo),
                                   NomeColuna(tabela, colunaTexto), NomeTabela(tabela)));
    for (int linha = 0; q.next(); ++linha) {
        // The list gets one place per row read, so a code that no row carries keeps an empty text.
        // Codes 0, 1, 1 give three places: the third row overwrites place 1 and place 2 stays
        // empty.
        textos.resize(linha + 1);
        const qint64 codigo =
            LeInteiroColuna(q.value(0), colunaCodigo, std::numeric_limits<int16_t>::min(),
                            std::numeric_limits<int16_t>::max());
        // Keeps the index inside the list just resized: the third row (linha 2) accepts codes 0 to
        // 2, and a 3 throws.
        if (codigo < 0 || codigo > linha)
            throw ErroZovi(Erro::IndiceForaDoIntervalo,
                           QString("Subscrito fora do intervalo: %1 %2 = %3")
                               .arg(tabela, colunaCodigo)
                               .arg(codigo));
        textos[codigo] = q.value(1).toString();
    }
    return textos;
}

int EntradaDaFicha(const QString &ficha) {
    // Without this check the fallback to entry 0 below would index an empty list.
    if (aDicFichas.isEmpty())
        throw ErroZovi(Erro::IndiceForaDoIntervalo,
                       "Subscrito fora do intervalo: dicionário de fichas vazio");
    // The codes are texts, compared as such for every entry of every look-up (no copy).
    const QList<EntradaDicFichas> &entradas = aDicFichas;
    // The bound is inclusive and comes from UltDicFichas, not from the list, so the two must
    // always be changed together.
    for (int n = 0; n <= UltDicFichas; ++n) {
        const QVariant &codigo = entradas[n][ValorFicha::Nu_Ficha];
        if (codigo.toString() == ficha)
            return n;
    }
    // An unknown code gets the first entry without any sign of it; a caller that must tell the
    // difference has to compare Nu_Ficha.
    return 0;
}

} // namespace

// The list is assigned only after the whole table was read, so an error leaves the previous one in
// place.
void CarregaSimbolos() {
    aSimbolos = CarregaTextosPorCodigo("DIC_SIMBOLO", "Co_Simbolo", "No_Simbolo");
}

void CarregaMascaras() {
    aMascaras = CarregaTextosPorCodigo("DIC_MASCARA", "Co_Mascara", "No_Mascara");
}

void CarregaDicionarioFichas() {
    QStringList colunas;
    // No_Pasta is taken from DIC_PASTAS, yet it keeps its place in ColunasFicha so that later
    // indices stay aligned: No_Pasta is value 4 and Nu_Max_Colunas value 5 of each row.
    for (int i = 0; i < QtdValoresFicha; ++i)
        colunas.append(i == ValorFicha::No_Pasta ? QString("b.No_Pasta")
                                                 : QString("a.") + ColunasFicha[i]);
    // The join drops a sheet whose Nu_Pasta has no match. The rowid order decides which row
    // becomes entry 0 and which of two rows with the same code is found.
    QSqlQuery q = Executa("SELECT " + colunas.join(", ") +
                          " FROM DIC_FICHAS a, DIC_PASTAS b WHERE a.Nu_Pasta = b.Nu_Pasta "
                          "ORDER BY a.rowid");
    QList<EntradaDicFichas> entradas;
    while (q.next()) {
        EntradaDicFichas entrada;
        for (int i = 0; i < QtdValoresFicha; ++i) {
            const QVariant valor = q.value(i);
            entrada[i] = TextoVazioQuandoNulo(i) ? QVariant(valor.toString()) : valor;
        }
        entradas.append(entrada);
    }
    // Both globals change only after the last row was read. With no rows UltDicFichas becomes -1.
    aDicFichas = entradas;
    UltDicFichas = int16_t(aDicFichas.size() - 1);
}

void CarregaDicionarios() {
    try {
        CarregaSimbolos();
        CarregaMascaras();
        CarregaDicionarioFichas();
    } catch (const ErroZovi &erro) {
        // The program cannot build a sheet without its dictionary: tell why, then end.
        ExibeErroOuTexto(erro.Numero, erro.Descricao);
        throw FimDoPrograma();
    }
}

// The index is checked before the search because the array's own operator does not check it. A
// Null number comes back as Null here, while ConfigDaFicha gives 0.
QVariant ConsultaDicionarioFicha(const QString &ficha, int indice) {
    if (indice < 0 || indice >= QtdValoresFicha)
        throw ErroZovi(Erro::IndiceForaDoIntervalo,
                       QString("Subscrito fora do intervalo: %1").arg(indice));
    return aDicFichas[EntradaDaFicha(ficha)][indice];
}

TypeConfigFicha ConfigDaFicha(const QString &ficha) {
    const EntradaDicFichas &e = aDicFichas[EntradaDaFicha(ficha)];
    using namespace ValorFicha;
    auto texto = [&](int i) { return e[i].toString(); };
    // toInt gives 0 for Null and for text that is not a number.
    auto numero = [&](int i) { return e[i].toInt(); };
    TypeConfigFicha c;
    c.Nu_Ficha = texto(Nu_Ficha);
    c.In_Mensal_Trimestral_Anual = texto(In_Mensal_Trimestral_Anual);
    c.No_Descricao = texto(No_Descricao);
    c.No_Descricao_Impressao = texto(No_Descricao_Impressao);
    c.No_Pasta = texto(No_Pasta);
    c.Nu_Max_Colunas = numero(Nu_Max_Colunas);
    c.Nu_Max_Linhas = numero(Nu_Max_Linhas);
    c.Nu_Pri_Col_Captacaocol1 = numero(Nu_Pri_Col_Captacaocol1);
    c.Nu_Ult_Col_Captacaocol1 = numero(Nu_Ult_Col_Captacaocol1);
    c.Nu_Pri_Lin_Util_col1 = numero(Nu_Pri_Lin_Util_col1);
    c.Nu_Ult_Lin_Util_col1 = numero(Nu_Ult_Lin_Util_col1);
    c.Nu_Pri_Lin_Foco_col1 = numero(Nu_Pri_Lin_Foco_col1);
    c.Nu_Pri_Col_Captacaocol2 = numero(Nu_Pri_Col_Captacaocol2);
    c.Nu_Ult_Col_Captacaocol2 = numero(Nu_Ult_Col_Captacaocol2);
    c.Nu_Pri_Lin_Util_col2 = numero(Nu_Pri_Lin_Util_col2);
    c.Nu_Ult_Lin_Util_col2 = numero(Nu_Ult_Lin_Util_col2);
    c.Nu_Pri_Lin_Foco_col2 = numero(Nu_Pri_Lin_Foco_col2);
    c.Nu_Pri_Col_Captacaocol3 = numero(Nu_Pri_Col_Captacaocol3);
    c.Nu_Ult_Col_Captacaocol3 = numero(Nu_Ult_Col_Captacaocol3);
    c.Nu_Pri_Lin_Util_col3 = numero(Nu_Pri_Lin_Util_col3);
    c.Nu_Ult_Lin_Util_col3 = numero(Nu_Ult_Lin_Util_col3);
    c.Nu_Pri_Lin_Foco_col3 = numero(Nu_Pri_Lin_Foco_col3);
    c.Ds_Cabec_Col1 = texto(Ds_Cabec_Col1);
    c.Ds_Cabec_Col2 = texto(Ds_Cabec_Col2);
    c.Ds_Cabec_Col3 = texto(Ds_Cabec_Col3);
    c.No_Tabela = texto(No_Tabela);
    c.Nu_Tamanho_Registro = numero(Nu_Tamanho_Registro);
    c.Nu_Pri_Cpo_Tabela = numero(Nu_Pri_Cpo_Tabela);
    c.nu_ult_cpo_tabela = numero(nu_ult_cpo_tabela);
    // A new value needs its place in the enum, QtdValoresFicha, ColunasFicha and TypeConfigFicha,
    // and its own assignment here.
    c.Nu_Qtd_Colunas = numero(Nu_Qtd_Colunas);
    return c;
}

} // namespace zovi
