/*
 * Builds a temporary folder that plays last year's installation and fills its database with test
 * rows. SetUp copies two files there, points the setting AnoAnterior/Pasta at it and opens a
 * second, named connection. The insert helpers run through Executa2004 on that connection, which
 * keeps their rows out of the current year's database. InsereAnterior normally comes first,
 * because the key it returns ties the rows of InsereBalanco and InsereBem to a declaration.
 */
#pragma once

#include "apoioDeclaracoes.h"

#include "declarations/anoAnterior.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "store/bancoDados.h"
#include "store/moeda.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace zovi::teste {

// Last year's program folder: a copy of the shipped database and workgroup file under last
// year's names, named by the program's setting; rows are added through a connection of its own.
class TesteAnoAnterior : public TesteCriacao {
protected:
    void SetUp() override {
        TesteCriacao::SetUp();
        const QDir origem(PastaBaseMontada());
        QFile::copy(origem.filePath(ArquivoBanco), Arquivo(ArquivoBancoAnoAnterior));
        QFile::copy(origem.filePath(ArquivoGrupoTrabalho), Arquivo(ArquivoGrupoAnoAnterior));
        QSettings config(DiretorioPrograma + "/" + ArquivoConfiguracao, QSettings::IniFormat);
        // QTemporaryDir::path() has no trailing separator, so one is added: /tmp/x is stored as
        // /tmp/x/.
        config.setValue("AnoAnterior/Pasta", pastaAnterior.path() + "/");
        config.sync();
        // A fatal assertion here skips the test body, but TearDown still runs and closes the
        // connection name.
        ASSERT_TRUE(AbreConexao(ConexaoFixture, Arquivo(ArquivoBancoAnoAnterior)));
    }
    void TearDown() override {
        // Closed before the fixture is destroyed, because pastaAnterior then deletes the folder
        // and an open database file can block that.
        FechaConexao(ConexaoFixture);
        TesteCriacao::TearDown();
    }

    QString Arquivo(const char *nome) const { return pastaAnterior.filePath(nome); }

    static QSqlQuery Executa2004(const QString &sql, const QVariantList &valores = {}) {
        // The false argument stops Qt from reopening a closed connection on its own.
        return Executa(sql, valores, QSqlDatabase::database(ConexaoFixture, false));
    }

    // One of last year's declarations of the CNPJ, with its representative row.
    static qint64 InsereAnterior(const QString &situacao, const QString &retificadora,
                                 const QString &nome, const QString &forma = "1",
                                 const QString &cnpj = CnpjTeste) {
        // The values follow the column order, not the parameter order: forma is bound before nome.
        const qint64 chave =
            Executa2004("INSERT INTO DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, "
                        "In_Retificadora, In_Forma_Tributacao, In_Qualificacao_PJ, "
                        "Da_Periodo_Inicial, Da_Periodo_Final, No_Nome_Empresarial, "
                        "Co_Natureza_Juridica, Co_Atividade_Economica, Co_UF_Logradouro, "
                        "No_Logradouro, No_Email) VALUES (?, ?, ?, ?, '1', '0101', '3112', ?, "
                        "'2062', '4712100', 'SP', 'RUA A', 'x@y.br')",
                        {cnpj, situacao, retificadora, forma, nome})
                .lastInsertId()
                .toInt();
        Executa2004("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
                    "Nu_CRC_Responsavel) VALUES (?, ?, 'SP-123')",
                    {chave, "REPRESENTANTE " + nome});
        return chave;
    }

    // A closing balance row (quarter 4, column 2) whose line n holds n units.
    static void InsereBalanco(const QString &tabela, qint64 chave, int linhas) {
        // Quarter and column are literals among the markers, so valores starts with two entries
        // against four columns. From there the three lists must grow together.
        QStringList colunas = {"In_Declaracao", "In_Ficha", "In_Trimestre", "In_Coluna"};
        QStringList marcadores = {"?", "?", "4", "2"};
        // A name ending in PASSIVO does not end in ATIVO, so it gets 46A.
        QVariantList valores = {chave, tabela.endsWith("ATIVO") ? "45A" : "46A"};
        for (int n = 1; n <= linhas; ++n) {
            // Padded to two digits: n = 3 gives Linha_03 with the value 3.
            colunas.append(QString("Linha_%1").arg(n, 2, 10, QChar('0')));
            marcadores.append("?");
            valores.append(Moeda::DeInteiro(n).ParaVariant());
        }
        Executa2004("INSERT INTO " + tabela + " (" + colunas.join(", ") + ") VALUES (" +
                        marcadores.join(", ") + ")",
                    valores);
    }

    static void InsereBem(qint64 chave, int anterior, int calendario) {
        Executa2004("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Co_Tipo_Bem, Co_Pais, "
                    "No_Descricao, Va_AnoAnterior, Va_AnoCalendario, Nu_Ordem) VALUES (?, '01', "
                    "'250', 'IMOVEL', ?, ?, 1)",
                    {chave, Moeda::DeInteiro(anterior).ParaVariant(),
                     Moeda::DeInteiro(calendario).ParaVariant()});
    }

    static constexpr const char *ConexaoFixture = "Fixture2004";
    QTemporaryDir pastaAnterior;
};

} // namespace zovi::teste
