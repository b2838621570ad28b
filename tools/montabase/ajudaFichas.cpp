// The help pages of the sheets, written from the dictionary of the database just built, so that
// the help never disagrees with the data.
#include "montabase/ajudaFichas.h"

#include "montabase/linhasFichas.h"
#include "montabase/notacaoLinhas.h"
#include "montabase/tsv.h"
#include "shell/ajuda.h"
#include "shell/despachoFichas.h"
#include "store/perfilFicha.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <array>
#include <optional>

namespace zovi::montagem {

namespace {

// How a line's value arises in one value column (TipoCaptacao).
enum Captacao {
    Digitada = 1,
    Total = 2,
    Formula = 3,
    Transportada = 4,
    Protegida = 5,
    NaoAplicavel = 6,
    TransportadaTotal = 7
};
// Lines written to the file only: the fields of a record.
constexpr int ApresentacaoLeiaute = 3;

QString Html(const QString &texto) {
    return texto.toHtmlEscaped();
}

QString Item(int item) {
    return QString("%1").arg(item, 2, 10, QLatin1Char('0'));
}

// "01, 02 e 05 a 09": runs of three or more consecutive items as a range.
QString ListaItens(QList<int> itens) {
    std::sort(itens.begin(), itens.end());
    itens.erase(std::unique(itens.begin(), itens.end()), itens.end());
    QStringList partes;
    for (qsizetype i = 0; i < itens.size();) {
        qsizetype fim = i;
        while (fim + 1 < itens.size() && itens[fim + 1] == itens[fim] + 1)
            ++fim;
        if (fim - i >= 2) {
            partes.append(Item(itens[i]) + " a " + Item(itens[fim]));
        } else {
            for (qsizetype k = i; k <= fim; ++k)
                partes.append(Item(itens[k]));
        }
        i = fim + 1;
    }
    if (partes.size() <= 1)
        return partes.join("");
    return partes.mid(0, partes.size() - 1).join(", ") + " e " + partes.last();
}

QString Linhas(const QList<int> &itens, bool soma) {
    const QString lista = ListaItens(itens);
    if (itens.size() == 1)
        return "a linha " + lista;
    return (soma ? "a soma das linhas " : "as linhas ") + lista;
}

// A term of a sum: an item or a parenthesised group of items added together.
struct Termo {
    bool menos = false;
    QList<int> itens;
    bool grupo = false;
};

// Splits "01+02-(03+04)" into signed terms; empty when the formula uses other operators.
std::optional<QList<Termo>> Termos(const QString &formula) {
    QList<Termo> termos;
    qsizetype p = 0;
    bool menos = false;
    while (p < formula.size()) {
        Termo t;
        t.menos = menos;
        if (formula[p] == '(') {
            const qsizetype fecha = formula.indexOf(')', p);
            if (fecha < 0)
                return std::nullopt;
            const QString dentro = formula.mid(p + 1, fecha - p - 1);
            for (const QString &parte : dentro.split('+')) {
                bool numero = false;
                const int item = parte.toInt(&numero);
                if (!numero || parte.size() != 2)
                    return std::nullopt;
                t.itens.append(item);
            }
            t.grupo = true;
            p = fecha + 1;
        } else {
            bool numero = false;
            const int item = formula.mid(p, 2).toInt(&numero);
            if (!numero)
                return std::nullopt;
            t.itens.append(item);
            p += 2;
        }
        termos.append(t);
        if (p == formula.size())
            break;
        if (formula[p] != '+' && formula[p] != '-')
            return std::nullopt;
        menos = formula[p] == '-';
        ++p;
    }
    return termos;
}

// The formula with each item as "L01" and the operators as signs; a "%" ends it with a rate.
QString FormulaLiteral(const QString &formula) {
    QString texto;
    for (qsizetype p = 0; p < formula.size(); ++p) {
        const QChar c = formula[p];
        if (c == '%')
            return texto + " × " + formula.mid(p + 1).replace('.', ',') + "%";
        if (c.isDigit() && p + 1 < formula.size() && formula[p + 1].isDigit()) {
            texto += "L" + formula.mid(p++, 2);
            continue;
        }
        texto += c == '*'   ? QString(" × ")
                 : c == '/' ? QString(" ÷ ")
                 : c == '+' ? QString(" + ")
                 : c == '-' ? QString(" − ")
                            : QString(c);
    }
    return texto;
}

QString PaginaFicha(const QString &ficha) {
    return QString(PastaPaginasFichas) + "/" + ficha + ".html";
}

QString DescricaoPeriodos(const QString &periodicidade) {
    if (periodicidade == "M")
        return "Preenchida mês a mês, nos meses do período da declaração.";
    if (periodicidade == "T")
        return "Preenchida por trimestre, nos trimestres do período da declaração.";
    if (periodicidade == "TA")
        return "Preenchida por trimestre na apuração trimestral, ou por mês (balanços e "
               "balancetes de suspensão ou redução) e no ajuste anual na apuração anual.";
    if (periodicidade == "A")
        return "Preenchida uma vez, para o período da declaração.";
    if (periodicidade == "DM")
        return "Preenchida por período de apuração do IPI, para o estabelecimento corrente.";
    return {};
}

struct Linha {
    int item = 0;
    QString descricao;
    int apresentacao = 0;
    int tamanho = 0;
    std::array<int, MaxColunasValor> captacao{};
    std::array<QString, MaxColunasValor> total;
    std::array<QString, MaxColunasValor> transporte;
};

struct FichaAjuda {
    QString codigo;
    QString descricao;
    QString periodicidade;
    QString tabela;
    QString pasta;
    int colunas = 0;
    std::array<QString, MaxColunasValor> cabecalhos;
    QList<Linha> linhas;
    int contexto = 0;
};

// How a sheet without periods ("G") is filled, as its profile tells: the registration data once,
// a list typed in its own grid, a grid for each record of another sheet, or records kept with
// buttons. In HTML.
QString DescricaoRegistros(const FichaAjuda &f, const QList<FichaAjuda> &fichas) {
    const PerfilFicha perfil = PerfilSemDicionario(f.codigo);
    // Sheets 01 to 03 are the registration data; 01's own paragraph says how it is changed.
    if (perfil.numero == 1)
        return {};
    if (perfil.numero <= 3)
        return "Preenchida uma vez, nos dados cadastrais.";
    if (perfil.lista) {
        QString texto = "Preenchida na própria lista: cada linha é um registro, digitado na "
                        "grade; a linha em branco ao fim da lista recebe um registro novo, e o "
                        "botão Excluir apaga o registro da linha corrente.";
        if (perfil.pai == RegistroPai::Operacao)
            for (const FichaAjuda &o : fichas)
                if (ContrapartesDaOperacao(o.codigo) == perfil.numero)
                    texto += " A lista é a da operação escolhida na <a href=\"" + o.codigo +
                             ".html\">" + Html(o.descricao) + "</a>.";
        return texto;
    }
    if (perfil.pai == RegistroPai::Estabelecimento)
        return "Preenchida em grade, uma para cada estabelecimento industrial ou equiparado.";
    if (perfil.pai == RegistroPai::Empresa)
        return "Preenchida em grade, uma para cada participação no exterior.";
    QString texto = "Preenchida registro a registro, com os botões Incluir, Alterar e Excluir.";
    if (perfil.grade)
        texto += " Os valores do registro escolhido são digitados na grade.";
    return texto;
}

QString ComoSurge(const Linha &l, int coluna, bool variasColunas) {
    const QString &total = l.total[coluna];
    const QString &transporte = l.transporte[coluna];
    switch (l.captacao[coluna]) {
    case Digitada:
        return "Digitada.";
    case Total:
        return "Total: " + FormulaEmPalavras(total) + ".";
    case Formula:
        return "Calculada: " + FormulaEmPalavras(total) + ".";
    case Transportada:
    case TransportadaTotal:
        return "Transportada " + TransporteEmPalavras(transporte, variasColunas) + ".";
    case Protegida:
        return "Protegida (preenchida pelo programa).";
    case NaoAplicavel:
        return "Não se aplica.";
    default:
        return {};
    }
}

QList<FichaAjuda> LeFichas(const QSqlDatabase &db) {
    QList<FichaAjuda> fichas;
    QMap<int, QString> pastas;
    QSqlQuery q(db);
    q.exec("SELECT Nu_Pasta, No_Pasta FROM DIC_PASTAS");
    while (q.next())
        pastas.insert(q.value(0).toInt(), q.value(1).toString());
    q.exec("SELECT Nu_Ficha, No_Descricao, In_Mensal_Trimestral_Anual, No_Tabela, Nu_Pasta, "
           "Nu_Qtd_Colunas, Ds_Cabec_Col1, Ds_Cabec_Col2, Ds_Cabec_Col3 FROM DIC_FICHAS "
           "ORDER BY rowid");
    while (q.next()) {
        FichaAjuda f;
        f.codigo = q.value(0).toString().trimmed();
        f.descricao = q.value(1).toString().trimmed();
        f.periodicidade = q.value(2).toString().trimmed();
        f.tabela = q.value(3).toString().trimmed();
        f.pasta = pastas.value(q.value(4).toInt());
        f.colunas = std::clamp(q.value(5).toInt(), 0, MaxColunasValor);
        for (int c = 0; c < MaxColunasValor; ++c)
            f.cabecalhos[c] = q.value(6 + c).toString().trimmed();
        f.contexto = JanelaDaFicha(f.codigo).ajuda.value_or(0);
        fichas.append(f);
    }
    QSqlQuery l(db);
    l.prepare("SELECT Nu_item, No_Descricao, In_Tipo_Apresentacao, Nu_Tamanho, "
              "In_Captacao_Col1, In_Captacao_Col2, In_Captacao_Col3, Ds_Total_Col1, "
              "Ds_Total_Col2, Ds_Total_Col3, Ds_Transp_Col1, Ds_Transp_Col2, Ds_Transp_Col3 "
              "FROM DIC_LINHAS WHERE Nu_Ficha = ? ORDER BY Nu_Linha_Corrida");
    for (FichaAjuda &f : fichas) {
        l.addBindValue(f.codigo);
        l.exec();
        while (l.next()) {
            Linha linha;
            linha.item = l.value(0).toInt();
            linha.descricao = l.value(1).toString().trimmed();
            linha.apresentacao = l.value(2).toInt();
            linha.tamanho = l.value(3).toInt();
            for (int c = 0; c < MaxColunasValor; ++c) {
                linha.captacao[c] = l.value(4 + c).toInt();
                linha.total[c] = l.value(7 + c).toString().trimmed();
                linha.transporte[c] = l.value(10 + c).toString().trimmed();
            }
            f.linhas.append(linha);
        }
    }
    return fichas;
}

// The captions of a list sheet's columns, "Valor[18]" without the width.
QStringList ColunasDaLista(const QSqlDatabase &db, const QString &tabela) {
    QStringList colunas;
    QSqlQuery q(db);
    q.prepare("SELECT Caption FROM DIC_CAMPOS WHERE No_Tabela = ? ORDER BY rowid");
    q.addBindValue(tabela);
    q.exec();
    while (q.next())
        colunas.append(q.value(0).toString().section('[', 0, 0).trimmed());
    return colunas;
}

QString CabecalhoPagina(const QString &titulo, const QString &volta) {
    return "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head><meta charset=\"utf-8\"><title>" +
           Html(titulo) + "</title></head>\n<body>\n<p><a href=\"" + volta +
           "inicio.html\">Início</a> | <a href=\"" + volta +
           "fichas.html\">Fichas da declaração</a></p>\n<h1>" + Html(titulo) + "</h1>\n";
}

QString PaginaDaFicha(const FichaAjuda &f, const QList<FichaAjuda> &fichas,
                      const QSqlDatabase &db) {
    QString html = CabecalhoPagina(f.descricao, "../");
    const QString comoPreencher = f.periodicidade == "G" ? DescricaoRegistros(f, fichas)
                                                         : Html(DescricaoPeriodos(f.periodicidade));
    html += "<p>Pasta " + Html(f.pasta) + "." + (comoPreencher.isEmpty() ? "" : " ") +
            comoPreencher + "</p>\n";
    QStringList outras;
    for (const FichaAjuda &o : fichas)
        if (o.codigo != f.codigo && o.contexto == f.contexto && f.contexto != 0)
            outras.append("<a href=\"" + o.codigo + ".html\">" + Html(o.descricao) + "</a>");
    if (!outras.isEmpty())
        html += "<p>Veja também: " + outras.join(", ") + ".</p>\n";

    QList<const Linha *> grade;
    QList<const Linha *> campos;
    for (const Linha &l : f.linhas)
        (l.apresentacao == ApresentacaoLeiaute ? campos : grade).append(&l);

    if (f.codigo == "01")
        html += "<p>Mostra as características da declaração informadas em Nova Declaração: "
                "CNPJ, ano-calendário, situação especial, forma de tributação, qualificação e "
                "as opções marcadas. Para alterá-las, use a função Nova do menu Declaração.</p>\n";

    if (!grade.isEmpty()) {
        const bool varias = f.colunas > 1;
        html += "<h2>Linhas</h2>\n<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\">\n"
                "<tr><th>Linha</th><th>Descrição</th>";
        for (int c = 0; c < std::max(f.colunas, 1); ++c)
            html += "<th>" +
                    Html(varias ? (f.cabecalhos[c].isEmpty() ? QString("Coluna %1").arg(c + 1)
                                                             : f.cabecalhos[c])
                                : QString("Valor")) +
                    "</th>";
        html += "</tr>\n";
        for (const Linha *l : grade) {
            html += "<tr><td>" + (l->item ? Item(l->item) : QString()) + "</td><td>" +
                    Html(l->descricao) + "</td>";
            for (int c = 0; c < std::max(f.colunas, 1); ++c)
                html += "<td>" + (l->item ? ComoSurge(*l, c, varias) : QString(c ? "" : "Título")) +
                        "</td>";
            html += "</tr>\n";
        }
        html += "</table>\n";
    }

    const QStringList lista = ColunasDaLista(db, f.tabela);
    if (!lista.isEmpty()) {
        html += "<h2>Colunas da lista</h2>\n<ul>\n";
        for (const QString &coluna : lista)
            html += "<li>" + Html(coluna) + "</li>\n";
        html += "</ul>\n";
    }
    if (!campos.isEmpty()) {
        html += "<h2>Campos do registro</h2>\n<table border=\"1\" cellpadding=\"3\" "
                "cellspacing=\"0\">\n<tr><th>Campo</th><th>Tamanho</th></tr>\n";
        for (const Linha *l : campos)
            html += "<tr><td>" + Html(l->descricao) + "</td><td>" + QString::number(l->tamanho) +
                    "</td></tr>\n";
        html += "</table>\n";
    }
    return html + "</body>\n</html>\n";
}

QString ListaDasFichas(const QList<FichaAjuda> &fichas) {
    QString html = CabecalhoPagina("Fichas da declaração", "");
    html += "<p>Cada ficha tem a sua página: as linhas em ordem, como cada valor é obtido "
            "(digitado, total, calculado ou transportado de outra ficha) e os períodos em que é "
            "preenchida. Tecle F1 numa ficha aberta para ver a sua página.</p>\n";
    QString pasta;
    for (const FichaAjuda &f : fichas) {
        if (f.pasta != pasta) {
            if (!pasta.isEmpty())
                html += "</ul>\n";
            pasta = f.pasta;
            html += "<h2>Pasta " + Html(pasta) + "</h2>\n<ul>\n";
        }
        html +=
            "<li><a href=\"" + PaginaFicha(f.codigo) + "\">" + Html(f.descricao) + "</a></li>\n";
    }
    if (!pasta.isEmpty())
        html += "</ul>\n";
    return html + "</body>\n</html>\n";
}

void Grava(const QString &caminho, const QString &texto) {
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto.toUtf8()) < 0 ||
        !arquivo.commit())
        throw ErroDados(caminho + ": não foi possível gravar");
}

} // namespace

QString FormulaEmPalavras(const QString &formula) {
    const FormulaAnalisada analisada = AnalisaFormula(formula);
    if (!analisada.regra.isEmpty())
        return "regra de cálculo própria da ficha (" + analisada.regra + ", item " +
               Item(analisada.itemRegra) + ")";
    const auto termos = Termos(formula);
    if (!termos)
        return FormulaLiteral(formula);
    QList<int> somados;
    QStringList menos;
    for (const Termo &t : *termos) {
        if (!t.menos)
            somados.append(t.itens);
        else
            menos.append("menos " + Linhas(t.itens, t.grupo || t.itens.size() > 1));
    }
    QString texto = somados.size() == 1 ? "a linha " + ListaItens(somados)
                    : somados.isEmpty() ? QString()
                                        : "soma das linhas " + ListaItens(somados);
    for (const QString &parte : menos)
        texto += (texto.isEmpty() ? "" : ", ") + parte;
    return texto;
}

QString TransporteEmPalavras(const QString &transporte, bool comColuna) {
    const TransporteAnalisado t = AnalisaTransporte(transporte);
    if (t.codificado)
        return "pelo programa (regra de transporte " + t.ficha + ")";
    if (!t.erro.isEmpty())
        return "de " + transporte;
    QString texto =
        "da <a href=\"" + t.ficha + ".html\">Ficha " + t.ficha + "</a>, linha " + Item(t.item);
    if (comColuna)
        texto += QString(", coluna %1").arg(t.coluna);
    return texto;
}

void MontaAjuda(const QSqlDatabase &db, const QString &pastaFontes, const QString &destino) {
    const QString novo = destino + ".novo";
    QDir(novo).removeRecursively();
    if (!QDir().mkpath(novo + "/" + PastaPaginasFichas))
        throw ErroDados(novo + ": não foi possível criar a pasta");
    const QDir fontes(pastaFontes);
    for (const QString &arquivo : fontes.entryList(QDir::Files))
        if (arquivo != ArquivoIndiceAjuda &&
            !QFile::copy(fontes.filePath(arquivo), QDir(novo).filePath(arquivo)))
            throw ErroDados(fontes.filePath(arquivo) + ": não foi possível copiar");

    const QList<FichaAjuda> fichas = LeFichas(db);
    QString indice;
    QFile escrito(fontes.filePath(ArquivoIndiceAjuda));
    if (!escrito.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ErroDados(escrito.fileName() + ": não foi possível ler");
    indice = QString::fromUtf8(escrito.readAll());
    if (!indice.endsWith('\n'))
        indice += '\n';
    indice += "# Fichas: páginas escritas pela montagem da base a partir do dicionário\n";
    QList<int> contextos;
    for (const FichaAjuda &f : fichas) {
        Grava(QDir(novo).filePath(PaginaFicha(f.codigo)), PaginaDaFicha(f, fichas, db));
        // A number shared by variants (04A and 04AR) opens the first variant's page.
        if (f.contexto != 0 && !contextos.contains(f.contexto)) {
            contextos.append(f.contexto);
            indice += QString("%1\t%2\n").arg(f.contexto).arg(PaginaFicha(f.codigo));
        }
    }
    Grava(QDir(novo).filePath("fichas.html"), ListaDasFichas(fichas));
    Grava(QDir(novo).filePath(ArquivoIndiceAjuda), indice);

    QDir(destino).removeRecursively();
    if (!QDir().rename(novo, destino))
        throw ErroDados(destino + ": não foi possível substituir a pasta");
}

} // namespace zovi::montagem
