#include "support/baseTeste.h"

#include "store/consulta.h"
#include "store/perfilFicha.h"

#include <QMap>

using namespace zovi;

namespace {

class PerfisFichas : public teste::TesteComBase {};

// Each sheet's profile, read from the shipped dictionary, agrees with the tables its rows go to:
// the grids have a period type their layout knows, and the sheets whose rows the file orders by
// period have that column and the value column.
TEST_F(PerfisFichas, ConcordamComAsTabelasEntregues) {
    QSqlQuery q = Executa("SELECT Nu_Ficha, No_Tabela FROM DIC_FICHAS");
    int grades = 0;
    while (q.next()) {
        const QString codigo = q.value(0).toString();
        SCOPED_TRACE(codigo.toStdString());
        const PerfilFicha p = PerfilDaFicha(codigo);
        EXPECT_TRUE(p.noDicionario);
        EXPECT_NE(p.chave, ChaveArquivo::Nenhuma);
        // A list under an operation holds the operation's key, which is not its own counter.
        bool daOperacao = false;
        for (const ColunaEsquema &c : ColunasTabela(NomeTabela(q.value(1).toString())))
            daOperacao =
                daOperacao ||
                (c.nome.compare(u"In_Seq_Ent_Sai", Qt::CaseInsensitive) == 0 && !c.contador);
        EXPECT_EQ(daOperacao, p.pai == RegistroPai::Operacao);
        if (!p.grade)
            continue;
        ++grades;
        const Periodicidade tipo = p.PeriodoDaGrade();
        EXPECT_TRUE(tipo.ColunasPorMes() || tipo.LinhasPorTrimestre());
        EXPECT_GE(p.colunasValor, 1);
        EXPECT_LE(p.colunasValor, 3);
        // A sheet kept under an establishment or a company has its key in its table.
        const QStringList colunas = NomesColunas(q.value(1).toString());
        EXPECT_EQ(colunas.contains("In_Seq_Estabelecimento", Qt::CaseInsensitive),
                  p.pai == RegistroPai::Estabelecimento);
        EXPECT_EQ(colunas.contains("In_Seq_Empresa", Qt::CaseInsensitive),
                  p.pai == RegistroPai::Empresa);
        if (!p.gravadaPelaGrade || !p.registrosProprios)
            continue;
        EXPECT_TRUE(colunas.contains(p.periodo.ColunaPeriodo(), Qt::CaseInsensitive));
        EXPECT_TRUE(colunas.contains("In_Coluna", Qt::CaseInsensitive));
    }
    EXPECT_GT(grades, 0);
}

// What the engine does with a grid's columns agrees with the dictionary's periods and value
// columns: the months flagged take monthly grids of one value column (two for the pairs), the
// paired and compensated columns are a quarter's two, the annual rules are quarterly ones, the
// two years' balance sheets are a year's two columns, a January without its first column is a
// month's two, the monthly estimates are months flagged, and the one sheet of percentages and
// values is the one whose first column is headed "Percentual".
TEST_F(PerfisFichas, ColunasConcordamComODicionario) {
    QSqlQuery q = Executa("SELECT Nu_Ficha, Ds_Cabec_Col1, No_Descricao FROM DIC_FICHAS");
    QMap<MesesDasColunas, int> meses;
    int pares = 0, compensadas = 0, anuais = 0, balancos = 0, semJaneiro = 0, estimativas = 0;
    int percentuais = 0;
    while (q.next()) {
        const QString codigo = q.value(0).toString();
        SCOPED_TRACE(codigo.toStdString());
        const PerfilFicha p = PerfilDaFicha(codigo);
        const ColunasDaGrade c = ColunasDoCodigo(codigo);
        ++meses[c.meses];
        if (c.meses != MesesDasColunas::PorPeriodo) {
            EXPECT_EQ(p.periodo, Periodicidade::Mensal);
            EXPECT_EQ(p.colunasValor, c.meses == MesesDasColunas::Flagrados ? 1 : 2);
        }
        if (c.emPares || c.compensadas) {
            EXPECT_EQ(p.periodo, Periodicidade::PorApuracao);
            EXPECT_EQ(p.colunasValor, 2);
            EXPECT_FALSE(c.emPares && c.compensadas);
        }
        if (c.regrasAnuaisNaApuracaoAnual)
            EXPECT_TRUE(p.periodo == Periodicidade::Trimestral ||
                        p.periodo == Periodicidade::PorApuracao);
        if (c.balancosDosAnos) {
            EXPECT_EQ(p.periodo, Periodicidade::Anual);
            EXPECT_EQ(p.colunasValor, 2);
        }
        if (c.semJaneiroNaPrimeira)
            EXPECT_EQ(c.meses, MesesDasColunas::FlagradosDuasColunas);
        // The estimates are the sheets named so, of the tax their names give.
        const QString descricao = q.value(2).toString();
        const Estimativa estimativa = !descricao.contains("Estimativa") ? Estimativa::Nenhuma
                                      : descricao.contains("CSLL")      ? Estimativa::CSLL
                                                                   : Estimativa::ImpostoDeRenda;
        EXPECT_EQ(c.estimativa, estimativa);
        if (c.estimativa != Estimativa::Nenhuma)
            EXPECT_EQ(c.meses, MesesDasColunas::Flagrados);
        // The percentages' column is headed as such, and no other sheet's first column is.
        EXPECT_EQ(c.percentualEValor, q.value(1).toString().startsWith("Percentual"));
        if (c.percentualEValor)
            EXPECT_EQ(p.colunasValor, 2);
        pares += c.emPares, compensadas += c.compensadas;
        anuais += c.regrasAnuaisNaApuracaoAnual, balancos += c.balancosDosAnos;
        semJaneiro += c.semJaneiroNaPrimeira, estimativas += c.estimativa != Estimativa::Nenhuma;
        percentuais += c.percentualEValor;
    }
    EXPECT_GT(meses[MesesDasColunas::Flagrados], 0);
    EXPECT_GT(meses[MesesDasColunas::FlagradosDuasColunas], 0);
    EXPECT_GT(pares * compensadas * anuais * balancos * semJaneiro * estimativas * percentuais, 0);
}

// The foreign-trade operations agree with the dictionary: each operation sheet's counterparties
// are a list kept under an operation, named for the same direction as the operation, and each
// such list is one operation's.
TEST_F(PerfisFichas, OperacoesConcordamComODicionario) {
    QSqlQuery q = Executa("SELECT Nu_Ficha, No_Descricao FROM DIC_FICHAS");
    QMap<QString, QString> descricoes;
    while (q.next())
        descricoes.insert(q.value(0).toString(), q.value(1).toString());
    QStringList listas, contrapartes;
    for (auto it = descricoes.cbegin(); it != descricoes.cend(); ++it) {
        const QString &codigo = it.key();
        SCOPED_TRACE(codigo.toStdString());
        if (PerfilDaFicha(codigo).pai == RegistroPai::Operacao)
            listas.append(codigo);
        const int lista = ContrapartesDaOperacao(codigo);
        if (lista == 0) {
            EXPECT_FALSE(OperacaoDeExportacao(codigo));
            continue;
        }
        const QString codigoLista = QString::number(lista);
        contrapartes.append(codigoLista);
        EXPECT_EQ(PerfilDaFicha(codigoLista).pai, RegistroPai::Operacao);
        const QString direcao = OperacaoDeExportacao(codigo) ? "Exportações" : "Importações";
        EXPECT_TRUE(it.value().endsWith(direcao)) << it.value().toStdString();
        EXPECT_TRUE(descricoes.value(codigoLista).endsWith("Contratantes das " + direcao))
            << descricoes.value(codigoLista).toStdString();
    }
    EXPECT_EQ(contrapartes.size(), 2);
    EXPECT_EQ(contrapartes, listas);
}

// A write of the dictionary is read at the next question; a code without an entry has only what
// its number tells.
TEST_F(PerfisFichas, UmaGravacaoDoDicionarioELidaNaProximaPergunta) {
    ASSERT_EQ(PerfilDaFicha("14A").periodo, Periodicidade::Trimestral);
    ASSERT_EQ(ChaveDoNumero(14), ChaveArquivo::TrimestreSempre);
    ExecutaComando("UPDATE DIC_FICHAS SET In_Mensal_Trimestral_Anual = 'M', Nu_Qtd_Colunas = 2 "
                   "WHERE Nu_Ficha IN ('14A', '14B')");
    EXPECT_EQ(PerfilDaFicha("14A").periodo, Periodicidade::Mensal);
    EXPECT_EQ(PerfilDaFicha("14A").colunasValor, 2);
    EXPECT_EQ(ChaveDoNumero(14), ChaveArquivo::Mes);
    EXPECT_EQ(ColunasDoNumero(14), 2);

    const PerfilFicha semEntrada = PerfilDaFicha("14Z");
    EXPECT_FALSE(semEntrada.noDicionario);
    EXPECT_TRUE(semEntrada.grade);
    EXPECT_EQ(semEntrada.periodo, Periodicidade::Nenhuma);
    EXPECT_EQ(semEntrada.colunasValor, 0);
}

} // namespace
