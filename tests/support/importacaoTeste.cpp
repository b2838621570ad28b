#include "support/importacaoTeste.h"

#include "import/importacaoDeclaracao.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/pendencias.h"
#include "support/valoresRefeitos.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace zovi::teste {

namespace {
// The R01 of a declaration that every R01 check accepts.
const char R01Base[] = "R01 000011222333000181000000000000000000001013112000000000000002011200"
                       "00000010000010100000000000000002408504368";

// First column (from 1) of each layout order of R01 that the tests replace.
int Coluna(int ordem) {
    static const QMap<int, int> colunas = {{1, 1},   {2, 4},   {3, 5},   {4, 9},   {5, 23},
                                           {6, 24},  {7, 25},  {8, 37},  {9, 38},  {10, 42},
                                           {11, 46}, {31, 69}, {32, 73}, {33, 77}, {34, 78},
                                           {35, 79}, {46, 91}, {47, 93}, {48, 94}, {49, 102}};
    if (colunas.contains(ordem))
        return colunas.value(ordem);
    return ordem <= 30 ? ordem + 38 : ordem + 45;
}
} // namespace

QByteArray HeaderTeste() {
    QByteArray h = "ZOVI    20052004";
    h += QByteArray(248 - h.size(), ' ');
    return h;
}

QByteArray R01Teste(const QList<QPair<int, QString>> &campos) {
    QByteArray r = R01Base;
    for (const auto &[ordem, valor] : campos)
        r.replace(Coluna(ordem) - 1, valor.size(), valor.toLatin1());
    return r;
}

QByteArray Arquivo(const QList<QByteArray> &linhas) {
    QByteArray bytes;
    for (const QByteArray &l : linhas)
        bytes += l + "\r\n";
    return bytes;
}

QByteArray ArquivoConferido(const QList<QByteArray> &linhas) {
    return RefazValoresControle(Arquivo(linhas));
}

void DeclaracaoDasChaves(const QString &cnpj, LeituraEmCurso &leitura) {
    RegDeclaracao = TypeDeclaracao();
    RegDeclaracao.Nu_CNPJ = cnpj;
    RegDeclaracao.In_Situacao_Declaracao = "0";
    RegDeclaracao.In_Retificadora = "0";
    RegDeclaracao.In_Forma_Tributacao = "1";
    RegDeclaracao.In_Qualificacao_PJ = "1";
    RegDeclaracao.In_Forma_Apuracao = "2";
    RegDeclaracao.In_Trimestres_Periodo = "1111";
    RegDeclaracao.In_Trimestres_Arbitramento = "0000";
    RegDeclaracao.Da_Periodo_Inicial = "0101";
    RegDeclaracao.Da_Periodo_Final = "3112";
    leitura.SequenciaRegistro = 7;
}

void TesteImportacao::SetUp() {
    TesteComBase::SetUp();
    AnoCalendario = "2004";
    AnoExercicio = "2005";
    DefinePainelImportacao(nullptr);
}

void TesteImportacao::TearDown() {
    LimpaDeclaracaoCorrente();
    TesteComBase::TearDown();
}

void TesteImportacao::Importa(const QByteArray &bytes, const QString &nome) {
    const QString caminho = QDir(DiretorioPrograma).filePath(nome);
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(bytes);
    arquivo.close();
    leitura.CaminhoImportacao = caminho;
    LerDisquete(leitura);
}

QStringList TesteImportacao::Caixas() const {
    return TextosExibidos(caixa);
}

QStringList TesteImportacao::Erros(qint64 declaracao) const {
    QSqlQuery q = Executa("SELECT CO_SEQUENCIA, Co_Chave, No_Descricao, Nu_Mensagem, In_Mensagem "
                          "FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = ? "
                          "ORDER BY CO_SEQUENCIA, Co_Chave, No_Descricao",
                          {declaracao, ModuloImportacao});
    QStringList linhas;
    while (q.next())
        linhas.append(QString("%1|%2|%3|%4|%5")
                          .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString()));
    return linhas;
}

int TesteImportacao::ContaDeclaracoes() const {
    return ValorUnico("SELECT count(*) FROM DECLARACAO").toInt();
}

} // namespace zovi::teste
