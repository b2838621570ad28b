#include "support/declaracaoVerificacao.h"

#include "support/declaracaoCompleta.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/linhasFicha.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"

#include <QFile>
#include <QSqlQuery>

#include <vector>

namespace zovi::teste {

namespace {
constexpr int Estabelecimentos = 10;
constexpr int OperacoesPorFicha = 50;
constexpr int RemetentesPorOperacao = 2;
constexpr int Empresas = 50;
constexpr int Bens = 50;
constexpr int Socios = 100;
const QString RaizCNPJ = "11222333";

// Modulus-11 check digit over the digits with weights from 2 upward, restarting after the
// maximum weight.
int DigitoModulo11(const QString &digitos, int pesoMaximo) {
    int soma = 0, peso = 2;
    for (int i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos[i].unicode() - '0') * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

qint32 Insere(const QString &tabela, const QVariantMap &valores) {
    return qint32(InsereLinha(tabela, valores));
}

int Contagem(const QString &sql, qint32 chave) {
    return ValorUnico(sql, {chave}).toInt();
}

void CompletaEstabelecimentos(qint32 chave) {
    const int existentes =
        Contagem("SELECT COUNT(*) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?", chave);
    for (int n = existentes + 1; n <= Estabelecimentos; ++n) {
        const qint32 seq =
            Insere("IPI_ESTABELECIMENTOS", {{"In_Declaracao", chave},
                                            {"Nu_CNPJ_Estabelecimento", FilialValida(RaizCNPJ, n)},
                                            {"Co_Tipo_Estabelecimento", "01"},
                                            {"In_Substituto", false},
                                            {"In_Substituido", true},
                                            {"Da_Periodo_Inicial", "0101"},
                                            {"Da_Periodo_Final", "3112"},
                                            {"In_Cria_IPI_Meses", "111111111111"},
                                            {"VaTransp_011", n * 10000}});
        CriaCreditosDebitosIPI(seq);
        ExecutaComando("UPDATE IPI_CREDITOS_DEBITOS SET Linha_01 = In_Coluna * 10000 + ?, "
                       "Linha_19 = 70000 WHERE In_Seq_Estabelecimento = ?",
                       {n, seq});
        for (int m = 1; m <= 12; ++m)
            Insere("IPI_APURACAO_SALDO", {{"In_Seq_Estabelecimento", seq},
                                          {"In_Mes", QString("%1").arg(m, 2, 10, QChar('0'))},
                                          {"In_Periodo", "1"},
                                          {"In_Movimento", "S"},
                                          {"Linha_01", m * 10000},
                                          {"Linha_04", n * 10000},
                                          {"In_Credor_Devedor", "1"}});
        Insere("IPI_ENTRADAS_SAIDAS_MERC_INS", {{"In_Seq_Estabelecimento", seq},
                                                {"In_Ficha", "33"},
                                                {"NO_MERCADORIA_INSUMO", "Insumo"},
                                                {"Va_Mercadoria_Insumo", 150000}});
        Insere("IPI_REMETENTE_DESTINATARIO_MERC_INS", {{"In_Seq_Estabelecimento", seq},
                                                       {"In_Ficha", "34"},
                                                       {"Nu_CNPJ_CPF", "11222333000181"},
                                                       {"Va_Remet_Desti_Mercad_Insumos", 990000}});
    }
}

void CompletaOperacoes(qint32 chave) {
    for (const auto &[ficha, dependente] : {std::pair{"39", "40"}, std::pair{"41", "42"}}) {
        const int existentes = ValorUnico("SELECT COUNT(*) FROM TC_ENTRADAS_SAIDAS_EXTERIOR "
                                          "WHERE In_Declaracao = ? AND In_Ficha = ?",
                                          {chave, ficha})
                                   .toInt();
        for (int n = existentes + 1; n <= OperacoesPorFicha; ++n) {
            const qint32 seq = Insere("TC_ENTRADAS_SAIDAS_EXTERIOR",
                                      {{"In_Declaracao", chave},
                                       {"In_Ficha", ficha},
                                       {"Nu_Ordem", n},
                                       {"No_Descricao", QString("Operação %1").arg(n)},
                                       {"Va_Total", 10000 * n * RemetentesPorOperacao},
                                       {"Qt_Remetentes_Destinatarios", RemetentesPorOperacao}});
            for (int r = 1; r <= RemetentesPorOperacao; ++r)
                Insere("TC_REMETENTES_DESTINATARIO_DIVISAS",
                       {{"In_Seq_Ent_Sai", seq},
                        {"In_Ficha", dependente},
                        {"N", r},
                        {"No_Empresa", QString("Contraparte %1-%2").arg(n).arg(r)},
                        {"Va_Operacao", 10000 * n}});
        }
    }
}

void CompletaEmpresasEBens(qint32 chave) {
    // A company included through its window always has its result row.
    ExecutaComando("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa) "
                   "SELECT In_Seq_Empresa FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ? AND "
                   "In_Seq_Empresa NOT IN (SELECT In_Seq_Empresa FROM "
                   "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO)",
                   {chave});
    const int empresas =
        Contagem("SELECT COUNT(*) FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?", chave);
    for (int n = empresas + 1; n <= Empresas; ++n) {
        const qint32 seq =
            Insere("LE_LUCROS_EXTERIOR", {{"In_Declaracao", chave},
                                          {"No_Empresa", QString("Controlada %1").arg(n)},
                                          {"Va_Participacao", 1000000}});
        InsereResultadoExercicioLE(seq);
        ExecutaComando("UPDATE LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO SET Linha_01 = ?, "
                       "Linha_03 = 30000 WHERE In_Seq_Empresa = ?",
                       {n * 10000, seq});
    }
    const int bens =
        Contagem("SELECT COUNT(*) FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ?", chave);
    for (int n = bens + 1; n <= Bens; ++n)
        Insere("PJ_BENS_EXTERIOR", {{"In_Declaracao", chave},
                                    {"Nu_Ordem", n},
                                    {"Co_Tipo_Bem", "0011"},
                                    {"No_Descricao", QString("Bem %1").arg(n)},
                                    {"Va_AnoAnterior", 1000000},
                                    {"Va_AnoCalendario", 2500000}});
}

void CompletaSocios(qint32 chave) {
    const char *fichas[] = {"49", "50A", "50B"};
    int n = Contagem("SELECT COUNT(*) FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ?",
                     chave);
    for (; n < Socios; ++n) {
        const QString ficha = fichas[n % 3];
        const int ordem = ValorUnico("SELECT COUNT(*) FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE "
                                     "In_Declaracao = ? AND In_Ficha = ?",
                                     {chave, ficha})
                              .toInt() +
                          1;
        Insere("PJ_DIRIGENTES_SOCIOS_TITULAR",
               {{"In_Declaracao", chave},
                {"In_Ficha", ficha},
                {"N", ordem},
                {"In_PF_PJ", "1"},
                {"Nu_CPF_CNPJ", CPFValido(n + 1)},
                {"No_Nome_Empresarial", QString("Sócio %1").arg(n + 1)},
                {"Va_Rendimentos", 250000}});
    }
}
// Keeps the typed values of the income-tax and social-contribution sheets within the legal
// limits that the verification checks: deductions, compensations and values that the
// declaration's characteristics exclude are left at zero, and the additions of sheet 17 reach
// the expenses of sheets 04 and 05 that they must at least add back.
void AjustaLimitesLegais(qint32 chave) {
    if (aTabelasFichas[18].isEmpty())
        CarregaTabelasFichas();
    constexpr qint64 Grande = 1000000000000; // 100,000,000.00
    struct Ajuste {
        int ficha;
        std::vector<int> linhas;
        qint64 valor;
        int coluna = 0; // 0: every column
    };
    const Ajuste ajustes[] = {
        {7, {12, 13, 15, 16, 17}, 0},
        {8, {3, 16, 17, 27, 28}, 0},
        {9, {8, 9, 25, 27, 28, 29, 30, 31, 32, 35, 44, 45, 46, 47}, 0},
        {9, {15}, Grande},
        {9, {11, 18, 19}, Grande, 1},
        {9, {5, 6, 11, 18, 19}, 0, 2}, // not filled by the rural activity
        {11, {4, 5, 7, 8, 9, 10, 11, 12, 14, 16}, 0},
        {12, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19}, 0},
        {13, {25, 26, 27, 28}, 0},
        {14, {18, 19, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65}, 0},
        {14, {11}, Grande},
        {15, {19, 22, 27, 28, 29, 30, 31, 32}, 0},
        {16, {6, 7, 8, 9, 10, 11, 13, 15}, 0},
        {17, {24, 34, 35, 40, 41, 42, 45, 50}, 0},
        {17, {2, 3}, Grande},
        {17, {5, 6, 11}, 0, 2}, // not filled by the rural activity
        {18, {17, 18, 19, 20, 22, 23}, 0},
        {18, {10}, Grande},
    };
    for (const Ajuste &a : ajustes) {
        QStringList atribuicoes;
        QVariantList valores;
        for (const int linha : a.linhas) {
            atribuicoes << QString("Linha_%1 = ?").arg(linha, 2, 10, QLatin1Char('0'));
            valores << a.valor;
        }
        QString onde = " WHERE In_Declaracao = ?";
        valores << chave;
        if (a.coluna > 0) {
            onde += " AND In_Coluna = ?";
            valores << a.coluna;
        }
        ExecutaComando("UPDATE " + aTabelasFichas[size_t(a.ficha)] + " SET " +
                           atribuicoes.join(", ") + onde,
                       valores);
    }
    IgualaReceitasFicha18A(chave);
}
} // namespace

QString CPFValido(int numero) {
    QString cpf = QString("%1").arg(numero, 9, 10, QChar('0'));
    cpf += QString::number(DigitoModulo11(cpf, 11));
    cpf += QString::number(DigitoModulo11(cpf, 11));
    return cpf;
}

QString FilialValida(const QString &raizCNPJ, int filial) {
    QString cnpj = raizCNPJ + QString("%1").arg(filial, 4, 10, QChar('0'));
    cnpj += QString::number(DigitoModulo11(cnpj, 9));
    cnpj += QString::number(DigitoModulo11(cnpj, 9));
    return cnpj.right(6);
}

void IgualaReceitasFicha18A(qint32 chave) {
    const QString f18 = aTabelasFichas[18], f14 = aTabelasFichas[14], f15 = aTabelasFichas[15];
    ExecutaComando("UPDATE " + f18 + " SET Linha_02 = 0, Linha_01 = coalesce((SELECT " +
                       "sum(Linha_01 + Linha_02 + Linha_03 + Linha_04) FROM " + f14 +
                       " p WHERE p.In_Declaracao = " + f18 +
                       ".In_Declaracao AND p.In_Trimestre = " + f18 +
                       ".In_Trimestre), (SELECT sum(Linha_01 + Linha_02 + Linha_03 + " +
                       "Linha_04 + Linha_05) FROM " + f15 + " a WHERE a.In_Declaracao = " + f18 +
                       ".In_Declaracao AND a.In_Trimestre = " + f18 + ".In_Trimestre), 0) " +
                       "WHERE In_Declaracao = ? AND In_Ficha = '18A'",
                   {chave});
}

qint32 CriaDeclaracaoCheia(const QVariantMap &perfil) {
    const qint32 chave = CriaDeclaracaoCompleta(perfil);
    Transacao transacao;
    CompletaEstabelecimentos(chave);
    CompletaOperacoes(chave);
    CompletaEmpresasEBens(chave);
    CompletaSocios(chave);
    AjustaLimitesLegais(chave);
    transacao.Confirma();
    DefineRegistrosCorrentes(chave);
    return chave;
}

QStringList PendenciasVerificadas(qint32 chave) {
    QSqlQuery q = Executa("SELECT Nu_Mensagem, Co_Ficha, CO_SEQUENCIA, Co_Linha, Co_Coluna, "
                          "In_Mensagem FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND "
                          "In_Modulo = ? ORDER BY Co_Ficha, Co_Estabelecimento, Co_Coluna, "
                          "Co_Sequencia, Co_Linha, Nu_Mensagem, rowid",
                          {chave, ModuloVerificacao});
    QStringList linhas;
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < 6; ++i)
            campos.append(q.value(i).isNull() ? QString() : q.value(i).toString());
        linhas.append(campos.join('\t'));
    }
    return linhas;
}

::testing::AssertionResult PendenciasConferem(qint32 chave, const QString &arquivoEsperado) {
    QFile arquivo(arquivoEsperado);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return ::testing::AssertionFailure() << "cannot read " << arquivoEsperado.toStdString();
    QStringList esperadas;
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split('\n');
    for (int i = 1; i < linhas.size(); ++i)
        if (!linhas[i].isEmpty() && !linhas[i].startsWith('#'))
            esperadas.append(linhas[i]);
    const QStringList obtidas = PendenciasVerificadas(chave);
    if (obtidas == esperadas)
        return ::testing::AssertionSuccess();
    auto resultado = ::testing::AssertionFailure();
    bool diferentes = false;
    for (const QString &l : esperadas)
        if (!obtidas.contains(l)) {
            resultado << "\n  missing: " << l.toStdString();
            diferentes = true;
        }
    for (const QString &l : obtidas)
        if (!esperadas.contains(l)) {
            resultado << "\n  extra:   " << l.toStdString();
            diferentes = true;
        }
    if (!diferentes)
        resultado << "\n  the same rows, in another order or count";
    return resultado;
}

} // namespace zovi::teste
