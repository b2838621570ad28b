// Code tables: the rows the program names, the codes the tests use, the state of every
// municipality and the heading rows of the code trees.
#include "montabase/montabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace zovi::montagem {

namespace {
// A row the program looks up by its code (and, where it shows or compares the name, its name).
struct LinhaFixa {
    const char *tabela;
    const char *condicao; // SQL over the table's own columns, no outside values
    const char *descricao;
};

const LinhaFixa LinhasFixas[] = {
    {"CB_PAIS", "Co_Pais = '105' AND No_PAIS = 'BRASIL'", "o país 105 BRASIL"},
    {"CB_PAIS", "Co_Pais = '000'", "o país 000 (nenhum)"},
    {"CB_NATUREZA_JURIDICA", "Co_Natureza_Juridica = '2143'", "a natureza jurídica 2143"},
    {"CB_ATIVIDADE_ECONOMICA", "substr(Co_Atividade, 1, 5) = '65242'",
     "uma atividade que comece por 65242"},
    {"CB_METODO",
     "In_Entr_Saida = 1 AND Co_Metodo = '1' AND "
     "No_Metodo = 'PVEx - Preço de Venda nas Exportações'",
     "o método 1 de exportação"},
    {"CB_METODO",
     "In_Entr_Saida = 1 AND Co_Metodo = '2' AND "
     "No_Metodo = 'PVA - Preço de Venda por Atacado menos Lucro'",
     "o método 2 de exportação"},
    {"CB_METODO",
     "In_Entr_Saida = 1 AND Co_Metodo = '3' AND "
     "No_Metodo = 'PVV - Preço de Venda a Varejo menos Lucro'",
     "o método 3 de exportação"},
    {"CB_METODO",
     "In_Entr_Saida = 1 AND Co_Metodo = '4' AND "
     "No_Metodo = 'CAP - Custo de Aquisição/Produção mais Tributos e Lucro'",
     "o método 4 de exportação"},
    {"CB_METODO",
     "In_Entr_Saida = 2 AND Co_Metodo = '1' AND "
     "No_Metodo = 'PIC - Preços Independentes Comparados'",
     "o método 1 de importação"},
    {"CB_METODO",
     "In_Entr_Saida = 2 AND Co_Metodo = '2' AND "
     "No_Metodo = 'PRL 20% - Revenda - Preço de Revenda menos Lucro'",
     "o método 2 de importação"},
    {"CB_METODO",
     "In_Entr_Saida = 2 AND Co_Metodo = '3' AND "
     "No_Metodo = 'PRL 60% - Produção - Preço de Revenda menos Lucro'",
     "o método 3 de importação"},
    {"CB_METODO",
     "In_Entr_Saida = 2 AND Co_Metodo = '4' AND "
     "No_Metodo = 'CPL - Custo de Produção mais Lucro'",
     "o método 4 de importação"},
    {"CB_TIPO_CONTRIBUINTE",
     "Co_Tipo_Contribuinte = '01' AND No_Tipo_Contribuinte = "
     "'PESSOA JURÍDICA'",
     "o tipo 01 PESSOA JURÍDICA"},
    {"CB_TIPO_CONTRIBUINTE",
     "Co_Tipo_Contribuinte = '02' AND No_Tipo_Contribuinte = "
     "'PESSOA FÍSICA'",
     "o tipo 02 PESSOA FÍSICA"},
    {"CB_SIM_NAO", "Co_SimNao = '1' AND No_SimNao = 'Sim'", "a resposta 1 Sim"},
    {"CB_SIM_NAO", "Co_SimNao = '2' AND No_SimNao = 'Não'", "a resposta 2 Não"},
    {"CB_SIM_NAO", "No_SimNao = ''", "uma resposta de nome vazio"},
    {"CB_PERIODO", "Co_Periodo = '00' AND No_Periodo = 'Mensal'", "o período 00 Mensal"},
    {"CB_PAMES", "In_Mes = '00'", "o mês 00"},
};

// Heading rows of the code trees: every row of a group needs the group's heading row.
struct Cabecalho {
    const char *tabela;
    const char *consulta; // rowid of each row whose heading is missing
    const char *mensagem;
};

const Cabecalho Cabecalhos[] = {
    {"CB_NATUREZA_JURIDICA",
     "SELECT rowid, Co_Natureza_Juridica FROM CB_NATUREZA_JURIDICA n WHERE "
     "Co_Natureza_Juridica <> '0000' AND NOT EXISTS (SELECT 1 FROM CB_NATUREZA_JURIDICA g "
     "WHERE g.Co_Natureza_Juridica = '0000' AND g.Id_Grupo_Natureza_Juridica = "
     "n.Id_Grupo_Natureza_Juridica)",
     "a natureza jurídica %1 não tem a linha 0000 do seu grupo"},
    {"CB_ATIVIDADE_ECONOMICA",
     "SELECT rowid, Co_Atividade FROM CB_ATIVIDADE_ECONOMICA a WHERE a.Co_Atividade <> "
     "'0000000' AND a.Co_Classe = '00'",
     "a atividade %1 não tem classe (Co_Classe 00)"},
    {"CB_ATIVIDADE_ECONOMICA",
     "SELECT rowid, Co_Atividade FROM CB_ATIVIDADE_ECONOMICA a WHERE a.Co_Atividade <> "
     "'0000000' AND NOT EXISTS (SELECT 1 FROM CB_ATIVIDADE_ECONOMICA c WHERE c.Co_Atividade = "
     "'0000000' AND c.Co_Grupo = a.Co_Grupo AND c.Co_Classe = a.Co_Classe)",
     "a atividade %1 não tem a linha da sua classe"},
    {"CB_ATIVIDADE_ECONOMICA",
     "SELECT rowid, coalesce(nullif(Co_Atividade, '0000000'), Co_Classe) FROM "
     "CB_ATIVIDADE_ECONOMICA a WHERE a.Co_Classe <> '00' AND NOT EXISTS (SELECT 1 FROM "
     "CB_ATIVIDADE_ECONOMICA g WHERE g.Co_Atividade = '0000000' AND g.Co_Classe = '00' AND "
     "g.Co_Grupo = a.Co_Grupo)",
     "a atividade ou classe %1 não tem a linha do seu grupo"},
    {"CB_TIPO_BEM",
     "SELECT rowid, Co_Tipo_Bem FROM CB_TIPO_BEM b WHERE Co_Tipo_Bem <> '0000' AND NOT EXISTS "
     "(SELECT 1 FROM CB_TIPO_BEM c WHERE c.Co_Tipo_Bem = '0000' AND c.Co_Tipo_Classe = "
     "b.Co_Tipo_Classe)",
     "o tipo de bem %1 não tem a linha 0000 da sua classe"},
    {"CB_TIPO_ESTABELECIMENTO",
     "SELECT rowid, Co_Tipo_Estabelecimento FROM CB_TIPO_ESTABELECIMENTO t WHERE "
     "Co_Tipo_Estabelecimento <> '00' AND NOT EXISTS (SELECT 1 FROM CB_TIPO_ESTABELECIMENTO g "
     "WHERE g.Co_Tipo_Estabelecimento = '00' AND g.Id_Grupo_Tipo = t.Id_Grupo_Tipo)",
     "o tipo de estabelecimento %1 não tem a linha 00 do seu grupo"},
    {"CB_MUNICIPIO",
     "SELECT rowid, Co_Municipio FROM CB_MUNICIPIO m WHERE NOT EXISTS (SELECT 1 FROM CB_UF u "
     "WHERE u.Co_UF = m.Co_UF)",
     "o município %1 não pertence a uma UF de CB_UF"},
};

QSqlQuery Executa(const ContextoMontagem &ctx, const QString &sql) {
    QSqlQuery q(ctx.db);
    if (!q.exec(sql))
        throw ErroDados("montabase: " + q.lastError().text() + "\n" + sql);
    return q;
}

// The file that fills a table, for a fault about a row it lacks.
QString ArquivoDaTabela(const ContextoMontagem &ctx, const QString &tabela) {
    const auto origens = ctx.origens.value(tabela.toUpper());
    if (!origens.isEmpty()) {
        const QString origem = origens.begin().value();
        return origem.left(origem.lastIndexOf(':'));
    }
    return QDir(ctx.opcoes.pastaDados).filePath("codes/" + tabela + ".tsv");
}

void ValidaLinhasFixas(const ContextoMontagem &ctx) {
    for (const auto &fixa : LinhasFixas) {
        QSqlQuery q = Executa(ctx, QString("SELECT count(*) FROM %1 WHERE %2")
                                       .arg(fixa.tabela, QString::fromUtf8(fixa.condicao)));
        if (q.next() && q.value(0).toInt() > 0)
            continue;
        throw ErroDados(
            ArquivoDaTabela(ctx, fixa.tabela), 1,
            QString("%1 deve ter %2").arg(fixa.tabela, QString::fromUtf8(fixa.descricao)));
    }
}

void ValidaCabecalhos(const ContextoMontagem &ctx) {
    for (const auto &cabecalho : Cabecalhos) {
        QSqlQuery q = Executa(ctx, QString::fromUtf8(cabecalho.consulta));
        if (!q.next())
            continue;
        const QString origem = ctx.Origem(cabecalho.tabela, q.value(0).toLongLong());
        throw ErroDados(origem + ": " +
                        QString::fromUtf8(cabecalho.mensagem).arg(q.value(1).toString()));
    }
}

// codes/esperados.txt: a table and a code per row, the code sought in the table's first column.
void ValidaCodigosEsperados(const ContextoMontagem &ctx) {
    const ArquivoTsv lista = LeTsv(QDir(ctx.opcoes.pastaDados).filePath("codes/esperados.txt"));
    for (const auto &linha : lista.linhas) {
        const Tabela *tabela = ctx.esquema.Procura(lista.Campo(linha, "table"));
        const QString codigo = lista.Campo(linha, "code");
        if (!tabela || codigo.isEmpty())
            throw ErroDados(lista.caminho, linha.numero,
                            "esperados uma tabela do esquema e um código");
        QSqlQuery q(ctx.db);
        q.prepare(QString("SELECT count(*) FROM %1 WHERE %2 = ?")
                      .arg(tabela->nome, tabela->colunas.first().nome));
        q.addBindValue(codigo);
        if (!q.exec() || !q.next())
            throw ErroDados("montabase: " + q.lastError().text());
        if (q.value(0).toInt() == 0)
            throw ErroDados(lista.caminho, linha.numero,
                            QString("o código %1 não existe em %2").arg(codigo, tabela->nome));
    }
}

RegistroValidacao linhasFixas("linhas fixas das tabelas de códigos", ValidaLinhasFixas);
RegistroValidacao esperados("códigos usados pelos testes", ValidaCodigosEsperados);
RegistroValidacao cabecalhos("cabeçalhos e referências das tabelas de códigos", ValidaCabecalhos);
} // namespace

} // namespace zovi::montagem
