#include "support/declaracaoVerificacao.h"

#include "support/declaracaoCompleta.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/linhasFicha.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"

#include <QFile>
#include <QSqlQuery>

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
// The formula values of the typed lines (growing with the line number) make each deduction
// exceed its total; the lines that the legal limits of the PIS/Pasep, Cofins and product-regime
// sheets compare are zeroed, a column of 0 meaning every column.
struct LinhasZeradas {
    QString tabela;
    int coluna;
    std::vector<int> linhas;
};

std::vector<int> De(int primeira, int ultima, std::vector<int> outras = {}) {
    for (int l = primeira; l <= ultima; ++l)
        outras.push_back(l);
    return outras;
}

void ZeraLinhas(qint32 chave, const LinhasZeradas &z) {
    QStringList atribuicoes;
    for (const int linha : z.linhas)
        atribuicoes << QString("Linha_%1 = 0").arg(linha, 2, 10, QLatin1Char('0'));
    QString sql =
        "UPDATE " + z.tabela + " SET " + atribuicoes.join(", ") + " WHERE In_Declaracao = ?";
    QVariantList valores = {chave};
    if (z.coluna > 0) {
        sql += " AND In_Coluna = ?";
        valores << z.coluna;
    }
    ExecutaComando(sql, valores);
}

// Every line of the table in the column zeroed but the one given, which takes the value.
void SoUmaLinha(qint32 chave, const QString &tabela, int coluna, int linha, const QVariant &valor) {
    std::vector<int> linhas;
    for (const QString &nome : NomesColunas(tabela))
        if (nome.startsWith("Linha_", Qt::CaseInsensitive))
            linhas.push_back(nome.mid(6).toInt());
    ZeraLinhas(chave, {tabela, coluna, linhas});
    ExecutaComando(QString("UPDATE %1 SET Linha_%2 = ? WHERE In_Declaracao = ? AND In_Coluna = ?")
                       .arg(tabela)
                       .arg(linha, 2, 10, QLatin1Char('0')),
                   {valor, chave, coluna});
}

void AjustaLimitesLegais(qint32 chave) {
    const QString pis = "PJ_CALCULO_PIS_PASEP_", cofins = "PJ_CALCULO_COFINS_";
    const std::vector<int> deducoes = De(10, 13, De(15, 19, {21, 22, 24, 25, 28}));
    std::vector<LinhasZeradas> zeradas = {
        {"PJ_APURACAO_PIS_PASEP", 2, {30, 31, 32}},
        {"PJ_CALCULO_PIS_PASEP_NAO_CUMULATIVO", 1, deducoes},
        {"PJ_CALCULO_PIS_PASEP_NAO_CUMULATIVO", 2, De(11, 25)},
        {"PJ_CALCULO_PIS_PASEP_NAO_CUMULATIVO", 0, De(37, 45)},
        {"PJ_APURACAO_COFINS", 1, {30}},
        {"PJ_APURACAO_COFINS", 2, {30, 31, 32}},
        {"PJ_CALCULO_COFINS_NAO_CUMULATIVO", 1, deducoes},
        {"PJ_CALCULO_COFINS_NAO_CUMULATIVO", 2, De(11, 25)},
        {"PJ_CALCULO_COFINS_NAO_CUMULATIVO", 0, De(35, 43)},
    };
    const std::vector<std::pair<QString, std::vector<int>>> produtos = {
        {"COMBUSTIVEIS", De(35, 39, {33})}, {"FARMACEUTICOS", De(9, 14, {7})},
        {"PERFUMARIA", De(8, 12, {6})},     {"MAQUINAS", De(8, 12, {6})},
        {"PNEUMATICOS", De(8, 12, {6})},    {"PAPEL", De(8, 12, {6})},
        {"AUTOPECAS", De(14, 19, {12})},    {"BEBIDAS", De(39, 44, {37})},
        {"EMBALAGENS", De(31, 36, {29})},   {"ZF_MANAUS", De(14, 18, {12})}};
    for (const auto &[produto, linhas] : produtos)
        for (const QString &familia : {pis, cofins})
            zeradas.push_back({familia + produto, 0, linhas});
    for (const LinhasZeradas &z : zeradas)
        ZeraLinhas(chave, z);

    // Incentive percentages within the legal limit of 12 %, none for the Espírito Santo rate.
    ExecutaComando("UPDATE PJ_APLICACOES_INCENTIVOS_FISCAIS SET Linha_04 = ?, Linha_05 = ?, "
                   "Linha_07 = 0 WHERE In_Declaracao = ? AND In_Coluna = 1",
                   {50000, 50000, chave});
    // The summary of operations abroad totals the records of sheets 39 and 41.
    const QString resumo = "TC_RESUMO_ENTRADA_SAIDA_EXTERIOR";
    SoUmaLinha(chave, resumo, 2, 1, 0);
    for (const auto &[linha, ficha] : {std::pair{1, "39"}, std::pair{15, "41"}})
        ExecutaComando(QString("UPDATE %1 SET Linha_%2 = (SELECT SUM(Va_Total + Va_Juros) FROM "
                               "TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? AND "
                               "In_Ficha = ?) WHERE In_Declaracao = ? AND In_Coluna = 1")
                           .arg(resumo)
                           .arg(linha, 2, 10, QLatin1Char('0')),
                       {chave, ficha, chave});
    ZeraLinhas(chave, {resumo, 1, De(2, 14, De(16, 31))});
    // Assets and liabilities balance.
    SoUmaLinha(chave, "PJ_BALANCO_PATRIMONIAL_ATIVO", 2, 1, 10000000);
    SoUmaLinha(chave, "PJ_BALANCO_PATRIMONIAL_PASSIVO", 2, 1, 10000000);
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
