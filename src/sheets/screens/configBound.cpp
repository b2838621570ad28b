/*
 * Describes and checks the sheets whose grid is bound directly to a database table.
 * Configura_Ficha_Bound reads the table's fields and the dictionary and publishes the result in
 * ConfigBoundAtual; the other routines take such a configuration and use it to build the query,
 * format cells, filter keys, validate values and keep totals and row numbers. Column numbers are
 * positions in Colunas, hidden columns included. The key names and key values are parallel lists,
 * and each query binds them in that order.
 */
#include "sheets/screens/configBound.h"

#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/filtrosTeclas.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/perfilFicha.h"

#include <QDate>
#include <QRegularExpression>

namespace zovi {

namespace {

// Longest name, in characters, that LeLista keeps for the IRRF revenue list.
constexpr int LimiteReceitaIRRF = 110;
constexpr int MascaraTotal = 4;
const QString MascaraSimNao = "SN";
// For declarations of this year ExisteNCM accepts any code without looking it up.
const QString AnoSemNCM = "2005";

// Fields that get a hidden column. In_Linha_Produto is hidden too, but it is not one of the keys
// that select the rows.
const QStringList CamposChaveBound = {"In_Declaracao", "In_Ficha", "In_Linha_Produto",
                                      "In_Seq_Estabelecimento", "In_Seq_Ent_Sai"};

// Table and dictionary may write a field name in different case, so names are compared without
// regard to it.
bool EhCampo(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool EhChave(const QString &campo) {
    for (const QString &c : CamposChaveBound)
        if (EhCampo(c, campo))
            return true;
    return false;
}

// Numeric as the regional number conversion takes it: an amount or a run of digits.
std::optional<Moeda> Numero(const QString &texto) {
    // A missing zero before the comma is filled in first: ",5" is read as "0,5" and "-,5" as
    // "-0,5". Text that is still not an amount gives no value.
    QString t = texto.trimmed();
    if (t.startsWith(','))
        t.prepend('0');
    else if (t.startsWith("-,"))
        t.insert(1, '0');
    return Moeda::DeTexto(t);
}

// The code tables of the list columns: table, stored field, shown field, sorted by name.
struct TabelaLista {
    int formato;
    QString sql;
    // Becomes the column's maxCaracteres; the column width comes from the dictionary or the field
    // size.
    int largura;
};
// The country query has no ORDER BY because LeLista appends a filter and the order to it; an ORDER
// BY here would come before the WHERE and break the statement. The others come by name or in table
// order.
const TabelaLista TabelasListas[] = {
    {FormatoBound::Pais, "SELECT Co_Pais, No_PAIS FROM CB_PAIS", 40},
    {FormatoBound::CondicaoPessoa,
     "SELECT Co_Condicao_Pessoa, No_Condicao_Pessoa FROM CB_CONDICAO_PESSOA ORDER BY 2", 60},
    {FormatoBound::BeneficioFiscal,
     "SELECT Co_Beneficio_Fiscal, No_Beneficio_Fiscal FROM CB_BENEFICIO_FISCAL ORDER BY rowid", 60},
    {FormatoBound::Projeto, "SELECT Co_Projeto, No_Projeto FROM CB_PROJETO ORDER BY rowid", 60},
    {FormatoBound::ReceitaIRRF, "SELECT Co_Receita, No_Receita FROM CB_RECEITA_IRRF ORDER BY 2",
     40},
    {FormatoBound::Situacao, "SELECT In_Situacao, No_Situacao FROM CB_SITUACAO ORDER BY 2", 40},
};

// Returns null for a format without a code table. The pointer is into the fixed table, so it stays
// valid and must not be deleted.
const TabelaLista *TabelaDaLista(int formato) {
    for (const auto &t : TabelasListas)
        if (t.formato == formato)
            return &t;
    return nullptr;
}

QList<QPair<QString, QString>> LeLista(const ConfigBound &cfg, const TabelaLista &t) {
    QString sql = t.sql;
    // Country code 105 is left out unless the configuration sets ComBrasil, which happens for
    // sheet 51.
    if (t.formato == FormatoBound::Pais)
        sql += cfg.ComBrasil ? " ORDER BY 2" : " WHERE Co_Pais <> '105' ORDER BY 2";
    QList<QPair<QString, QString>> lista;
    QSqlQuery q = Executa(sql);
    while (q.next()) {
        QString nome = q.value(1).toString();
        if (t.formato == FormatoBound::ReceitaIRRF)
            nome = nome.left(LimiteReceitaIRRF);
        lista.append({q.value(0).toString(), nome});
    }
    return lista;
}

// Counts the digit places before the first point: "#,##0.00" gives 4. The comma is only grouping
// and is not counted, and '@' places do not count either.
int CasasInteiras(const QString &mascara) {
    int n = 0;
    for (QChar c : mascara) {
        if (c == '.')
            break;
        if (c == '#' || c == '9' || c == '0')
            ++n;
    }
    return n;
}

// Counts the digit places after the first point, up to the first other character: "#,##0.00" gives
// 2, and so does "#,##0.00;(0)", as the count ends at the semicolon.
int CasasDecimais(const QString &mascara) {
    const int ponto = int(mascara.indexOf('.'));
    if (ponto < 0)
        return 0;
    int n = 0;
    for (int i = ponto + 1; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == '0' || c == '#' || c == '9')
            ++n;
        else if (c != '.')
            break;
    }
    return n;
}

// The first character of the mask decides which keys the column takes. An empty mask, or a first
// character not listed here, means free text.
TipoTeclaBound TipoTecla(const QString &mascara) {
    if (mascara.isEmpty())
        return TipoTeclaBound::Texto;
    switch (mascara[0].unicode()) {
    case '#':
    case '9':
        return TipoTeclaBound::Numerico;
    case '@':
        return TipoTeclaBound::Digitos;
    case 'S':
        return TipoTeclaBound::SimNao;
    default:
        return TipoTeclaBound::Texto;
    }
}

bool EhLista(int formato) {
    // The list formats form one unbroken range of codes, so a new one has to lie between these two
    // to be treated as a list.
    return formato <= FormatoBound::Pais && formato >= FormatoBound::Situacao;
}

// The date as DDMMAAAA within the bounds (inclusive).
bool DataNoIntervalo(const QString &ddmmaaaa, const QDate &inicio, const QDate &fim) {
    const QDate d = QDate::fromString(ddmmaaaa, "ddMMyyyy");
    return d.isValid() && d >= inicio && d <= fim;
}

} // namespace

bool ConfigBound::DeOperacao() const {
    return PerfilDaFicha(FichaBound).pai == RegistroPai::Operacao;
}

// Returns the position of the first column with that field name, or -1 when there is none.
int ConfigBound::ColunaDoCampo(const QString &campo) const {
    for (int i = 0; i < Colunas.size(); ++i)
        if (EhCampo(Colunas[i].campo, campo))
            return i;
    return -1;
}

// Takes the layout apart from three dictionary texts. A caption "Valor[20]" gives the title
// "Valor" and the width 20; a description "[T1=Total][Titulo=T1]" gives the text of the first band
// and puts the column under it; a format "5", with or without quotes, gives code 5. Empty texts
// leave the field name as title and format 0.
PropriedadesCampo LePropriedadesCampo(const QString &campo, const QString &caption,
                                      const QString &description, const QString &format) {
    PropriedadesCampo p;
    p.titulo = campo;
    if (!caption.isEmpty()) {
        const int abre = int(caption.indexOf('['));
        const int fecha = abre < 0 ? -1 : int(caption.indexOf(']', abre));
        if (abre >= 0 && fecha > abre) {
            // A width that is not a number converts to 0, which the caller takes as no width
            // given.
            p.largura = caption.mid(abre + 1, fecha - abre - 1).trimmed().toInt();
            p.titulo = caption.left(abre) + caption.mid(fecha + 1);
        } else {
            p.titulo = caption;
        }
    }
    const int t = int(description.indexOf("[T"));
    // Groups are read from the first "[T" onwards, so plain description text before it is ignored.
    if (t >= 0) {
        static const QRegularExpression grupo(R"(\[([^\]]*)\])");
        for (const auto &m : grupo.globalMatch(description.mid(t))) {
            const QString g = m.captured(1);
            // The first non-empty text found for a band is kept; a later group for the same band
            // does not replace it.
            for (int i = 0; i < 2; ++i)
                if (g.startsWith(QString("T%1=").arg(i + 1)) && p.textoFaixa[i].isEmpty())
                    p.textoFaixa[i] = g.mid(3);
            if (g.startsWith("Titulo=")) {
                const QString faixa = g.mid(7);
                if (faixa.startsWith("T1"))
                    p.faixa = 1;
                else if (faixa.startsWith("T2"))
                    p.faixa = 2;
            }
        }
    }
    QString f = format.trimmed();
    if (f.size() >= 2 && f.startsWith('"') && f.endsWith('"'))
        f = f.mid(1, f.size() - 2);
    bool ok = false;
    const int codigo = f.trimmed().toInt(&ok);
    // A code that is not a number or is outside -10 to 99 becomes 0.
    p.formato = ok && codigo >= -10 && codigo <= 99 ? codigo : 0;
    return p;
}

// Keeps only the places for characters: "@@/@@/@@@@" becomes eight '@' and "#,##0.00" becomes
// "###0.00". The point stays in numeric masks, where it marks the decimals, and goes in '@' masks,
// where it is punctuation. The length of the result also serves as the typing limit of masked
// columns.
QString MascaraReduzida(const QString &mascara) {
    const bool texto = mascara.startsWith('@');
    QString r;
    for (QChar c : mascara)
        if (c == '#' || c == '9' || c == '0' || c == '@' || (c == '.' && !texto))
            r += c;
    return r;
}

QString MascaraCelula(const ConfigBound &cfg, int coluna, const QString &valor) {
    const int f = cfg.Formato(coluna);
    if (f == FormatoBound::CpfOuCnpj) {
        const int n = int(valor.trimmed().size());
        // A column that takes both kinds of number picks the mask by length, 11 for CPF and 14 for
        // CNPJ. Any other length, as while typing, gets the plain "@".
        return n == 11   ? cfg.MascarasBound.value(FormatoBound::CPF)
               : n == 14 ? cfg.MascarasBound.value(FormatoBound::CNPJ)
                         : QStringLiteral("@");
    }
    if (f <= 0)
        return {};
    // An index past the end of the list gives an empty mask, which means no formatting.
    return cfg.MascarasBound.value(f);
}

// Turns the stored value into the text shown. The column must exist, as at() does not accept an
// index out of range.
QString Bound_Formata_Celula(const ConfigBound &cfg, int coluna, const QString &valor,
                             bool editandoColuna) {
    const ColunaBound &c = cfg.Colunas.at(coluna);
    if (EhLista(c.formato)) {
        // A code that is not in the list is shown as it is, so the cell does not look empty.
        for (const auto &[codigo, nome] : c.lista)
            if (codigo == valor)
                return nome;
        return valor;
    }
    QString mascara = MascaraCelula(cfg, coluna, valor);
    // While the column is edited the mask loses its separators, leaving only what the user types.
    // The yes/no mask is kept whole, as it is compared by its text below.
    if (editandoColuna && !mascara.isEmpty() && mascara != MascaraSimNao)
        mascara = MascaraReduzida(mascara);
    if (mascara.isEmpty() || valor.isEmpty())
        return valor;
    if (mascara == MascaraSimNao)
        return valor == "S" ? QStringLiteral("Sim") : valor == "N" ? QStringLiteral("Não") : valor;
    // Currency goes through Moeda so that the mask is applied to an amount and not to text. What
    // does not parse falls through to text formatting.
    if (c.moeda)
        if (const auto m = Numero(valor))
            return FormataMascara(QVariant::fromValue(*m), mascara);
    return FormataMascara(valor, mascara);
}

// Relies on the current sheet, folder, declaration, establishment and chosen operation, so these
// must be set before the call. All is gathered in a local configuration and assigned to
// ConfigBoundAtual in the last step, so a failure on the way leaves the earlier configuration in
// place.
void Configura_Ficha_Bound(FichaEmMontagem &montagem) {
    ConfigBound cfg;
    cfg.FichaBound = FichaCorrente;
    cfg.PastaBound = PastaCorrente;
    cfg.NoBound = NoPastaCorrente;
    cfg.AnoDeclaracaoBound =
        RegDeclaracao.In_Situacao_Declaracao == "1" ? AnoExercicio : AnoCalendario;
    // Must come before the title, table name and line limit are read, as it fills RegConfigFicha.
    Carrega_Config_Ficha(montagem, ApresentacaoTela, cfg.FichaBound);
    cfg.Titulo = montagem.RegConfigFicha.No_Descricao;
    cfg.TabelaBound = NomeTabela(montagem.RegConfigFicha.No_Tabela);
    cfg.ComBrasil = cfg.Sheet() == "51";
    // A configured maximum of 0 is stored as -1, not as a limit of zero lines.
    cfg.MaxLinhasBound =
        montagem.RegConfigFicha.Nu_Max_Linhas == 0 ? -1 : montagem.RegConfigFicha.Nu_Max_Linhas;
    {
        // A column's format code is the position in this list, counted from 0, so code 3 means the
        // fourth row. Reading in another order would give the columns the wrong masks.
        QSqlQuery q = Executa("SELECT No_Mascara FROM DIC_MASCARA ORDER BY rowid");
        while (q.next())
            cfg.MascarasBound.append(q.value(0).toString());
    }
    // A separate pass, because the column loop must know whether the table has an N field before
    // it reaches the first data column, wherever N stands.
    const QList<ColunaEsquema> campos = ColunasTabela(cfg.TabelaBound);
    for (const auto &c : campos) {
        cfg.TemColunaOrdem = cfg.TemColunaOrdem || c.nome == "N";
        cfg.TemPaisN = cfg.TemPaisN || EhCampo(c.nome, "Co_Pais_N");
    }

    // The selection's keys, in field order, up to the first other field.
    for (const auto &c : campos) {
        QVariant valor;
        if (EhCampo(c.nome, "In_Declaracao"))
            valor = RegDeclaracao.In_Declaracao;
        else if (EhCampo(c.nome, "In_Ficha"))
            valor = cfg.FichaBound;
        else if (EhCampo(c.nome, "In_Seq_Estabelecimento"))
            valor = RegEstabelecimento.In_Seq_Estabelecimento;
        else if (EhCampo(c.nome, "In_Seq_Ent_Sai"))
            valor = OperacaoEscolhida(cfg.Sheet());
        else
            break;
        // Name and value are appended together: the position of a name decides which value its
        // placeholder receives.
        cfg.CamposChave.append(c.nome);
        cfg.ValoresChave.append(valor);
    }
    // The order is used both for the record source and for renumbering, so the stored N follows
    // the order on screen. Sheets not listed here get no ORDER BY.
    static const QHash<QString, QString> ordens = {
        {"32", "Va_Remet_Desti_Mercad_Insumos DESC"},
        {"34", "Va_Remet_Desti_Mercad_Insumos DESC"},
        {"33", "Va_Mercadoria_Insumo DESC"},
        {"35", "Va_Mercadoria_Insumo DESC"},
        {"37", "Co_Beneficio_Fiscal ASC, Da_Inicio_Vigencia ASC, Da_Fim_Vigencia ASC"},
        {"40", "In_Condicao_Pessoa ASC, Co_Pais_N ASC, No_Empresa ASC"},
        {"42", "In_Condicao_Pessoa ASC, Co_Pais_N ASC, No_Empresa ASC"},
        {"51", "Nu_CNPJ ASC, Va_Total DESC"},
        {"53", "Nu_CNPJ ASC, Co_Receita_IRRF ASC, Va_Rendimento_Bruto DESC"},
        {"55", "Nu_CNPJ_Fundo ASC, Va_Patrimonio DESC"}};
    cfg.Ordem = ordens.value(cfg.Sheet());

    // Columns: keys and counters hidden, "Ordem" before the first data column.
    int indiceDado = 0;
    for (const auto &campo : campos) {
        // N gets its column below, before the first data column, and Co_Pais_N gets none.
        if (campo.nome == "N" || EhCampo(campo.nome, "Co_Pais_N"))
            continue;
        if (campo.contador || EhChave(campo.nome)) {
            ColunaBound c;
            c.campo = campo.nome;
            c.titulo = campo.nome;
            // Key columns are hidden but still take a place in Colunas, so the positions used
            // elsewhere count them.
            c.oculta = true;
            c.contador = campo.contador;
            c.inteiro = campo.tipo != "Text";
            c.maxCaracteres = campo.tamanho;
            cfg.Colunas.append(c);
            continue;
        }
        if (indiceDado++ == 0) {
            if (cfg.TemColunaOrdem) {
                ColunaBound ordem;
                ordem.campo = "N";
                ordem.titulo = "Ordem";
                ordem.direita = true;
                ordem.maxCaracteres = 3;
                ordem.somenteLeitura = true;
                ordem.inteiro = true;
                cfg.Colunas.append(ordem);
            }
            const QString s = cfg.Sheet();
            cfg.Rodape = s == "32" || s == "33" || s == "34" || s == "35";
        }
        // A field without a dictionary row is still shown: the empty texts give it its own name as
        // title and format 0.
        QSqlQuery q = Executa("SELECT Caption, Description, Format FROM DIC_CAMPOS "
                              "WHERE No_Tabela = ? AND No_Campo = ? COLLATE NOCASE",
                              {cfg.TabelaBound, campo.nome});
        const bool tem = q.next();
        const PropriedadesCampo p = LePropriedadesCampo(
            campo.nome, tem ? q.value(0).toString() : QString(),
            tem ? q.value(1).toString() : QString(), tem ? q.value(2).toString() : QString());
        ColunaBound c;
        c.campo = campo.nome;
        c.titulo = p.titulo;
        c.formato = p.formato;
        c.moeda = campo.tipo == "Currency";
        c.inteiro = campo.tipo == "Long" || campo.tipo == "Integer" || campo.tipo == "Byte";
        // One title longer than its declared width is enough to set the flag for the whole sheet.
        // Columns without a declared width are not tested.
        if (p.largura > 0 && p.titulo.size() > p.largura)
            cfg.TituloExcede = true;
        // Width is what the column shows, maxCaracteres what may be typed. They differ where the
        // mask adds punctuation: a CPF has 11 digits and is shown in 14 characters, a CNPJ has 14
        // and is shown in 18.
        int largura = campo.tamanho;
        c.maxCaracteres = campo.tamanho;
        switch (c.formato) {
        case FormatoBound::Texto:
            break;
        case FormatoBound::Data:
            largura = 10;
            c.centro = true;
            break;
        case FormatoBound::CPF:
            largura = 14;
            c.centro = true;
            break;
        case FormatoBound::CNPJ:
        case FormatoBound::CpfOuCnpj:
            largura = 18;
            c.centro = true;
            break;
        case FormatoBound::SimNao:
            largura = 1;
            c.centro = true;
            break;
        default:
            if (const TabelaLista *t = TabelaDaLista(c.formato)) {
                c.maxCaracteres = t->largura;
                c.lista = LeLista(cfg, *t);
            } else if (c.formato > 0) {
                const QString m = cfg.MascarasBound.value(c.formato);
                largura = int(m.size());
                c.maxCaracteres = int(MascaraReduzida(m).size());
                c.direita = true;
            }
        }
        // A width declared in the caption wins over the one worked out from format or field size.
        c.largura = p.largura > 0 ? p.largura : largura;
        if (EhCampo(campo.nome, "No_Mercadoria_Insumo")) {
            if (cfg.Sheet() == "33")
                c.titulo = "Insumos/Mercadorias";
            else if (cfg.Sheet() == "35")
                c.titulo = "Produtos/Mercadorias/Insumos";
        }
        // Taken before the append, so it is the position this column is about to get.
        const int indice = int(cfg.Colunas.size());
        for (int i = 0; i < 2; ++i)
            if (cfg.Faixas[i].titulo.isEmpty() && !p.textoFaixa[i].isEmpty())
                cfg.Faixas[i].titulo = p.textoFaixa[i];
        // A band runs from the first to the last column that names it; primeira below 0 means that
        // none has done so yet.
        if (p.faixa > 0) {
            FaixaTitulo &f = cfg.Faixas[p.faixa - 1];
            if (f.primeira < 0)
                f.primeira = indice;
            f.ultima = indice;
            c.faixa = p.faixa;
        }
        cfg.Colunas.append(c);
    }
    if (cfg.Rodape)
        cfg.ColunaRotuloTotal = cfg.Sheet() == "32" || cfg.Sheet() == "34" ? 4 : 6;
    ConfigBoundAtual = cfg;
}

// The placeholders follow the order of CamposChave, so the query has to be run with ValoresChave.
// Without keys the whole table is selected.
QString Monta_RecordSource_Bound(const ConfigBound &cfg) {
    QString sql = "SELECT * FROM " + cfg.TabelaBound;
    for (int i = 0; i < cfg.CamposChave.size(); ++i)
        sql += (i == 0 ? " WHERE " : " AND ") + cfg.CamposChave[i] + " = ?";
    if (!cfg.Ordem.isEmpty())
        sql += " ORDER BY " + cfg.Ordem;
    return sql;
}

namespace {

QString CondicaoChaves(const ConfigBound &cfg) {
    QString w;
    for (int i = 0; i < cfg.CamposChave.size(); ++i)
        w += (i == 0 ? " WHERE " : " AND ") + cfg.CamposChave[i] + " = ?";
    return w;
}

} // namespace

// Adds up the stored rows, so a value still being edited is not in the sum. A sheet without a
// total column gives zero.
Moeda Bound_Soma_Total(const ConfigBound &cfg) {
    if (cfg.ColunaTotal() < 0)
        return {};
    const QString campo = NomeColuna(cfg.TabelaBound, cfg.Colunas[cfg.ColunaTotal()].campo);
    // The condition comes from the key values, bound, never from the record source's text.
    return Moeda::DeVariant(ValorUnico("SELECT Sum(" + campo + ") AS Total FROM " +
                                           cfg.TabelaBound + CondicaoChaves(cfg),
                                       cfg.ValoresChave));
}

bool Bound_Total_Excede(const ConfigBound &cfg, Moeda armazenado, Moeda novo) {
    if (!cfg.Rodape)
        return false;
    // The row's stored value is taken out before the new one goes in, so the row is not counted
    // twice: a total of 900 with 100 stored and 250 typed is tested as 1050. A total equal to
    // MaximoValor is still accepted.
    return Bound_Soma_Total(cfg) - armazenado + novo > MaximoValor;
}

int Bound_Conta_Linhas(const ConfigBound &cfg) {
    return ValorUnico("SELECT count(*) FROM " + cfg.TabelaBound + CondicaoChaves(cfg),
                      cfg.ValoresChave)
        .toInt();
}

// The minus sign takes up a place, while grouping points do not. Under "#,##0.00", with 4 places,
// "-123,45" fits and "-1234,5" does not. Decimals are not limited here.
bool Bound_Cabe_Na_Mascara(const ConfigBound &cfg, const QString &texto, int mascara) {
    if (!Numero(texto))
        return false;
    const QString inteira = texto.section(',', 0, 0);
    int n = 0;
    for (QChar c : inteira)
        if (c.isDigit() || c == '-')
            ++n;
    return n <= CasasInteiras(cfg.MascarasBound.value(mascara));
}

bool ExisteNCM(const ConfigBound &cfg, const QString &codigo, int tamanho) {
    // Comes before both lookups, so it covers the six-digit check and the full one.
    if (cfg.AnoDeclaracaoBound == AnoSemNCM)
        return true;
    // The code is a bound value: a quote or a wildcard in it is only data.
    if (tamanho == 6)
        return ValorUnico("SELECT 1 FROM CB_PRODUTOS_NCM WHERE length(CO_NBM) = 8 AND "
                          "substr(CO_NBM, 1, 6) = ? LIMIT 1",
                          {codigo.left(6)})
            .isValid();
    return ValorUnico("SELECT 1 FROM CB_PRODUTOS_NCM WHERE CO_NBM = ? LIMIT 1", {codigo}).isValid();
}

// Checks one typed value and returns what to store in valor, with a message code when there is
// something to say. A refusal clears aceita; notices and warnings leave it as it was. armazenado
// and atual are the row's stored and new amounts and matter only for the total column.
CriticaCelula Bound_Valida_Celula(const ConfigBound &cfg, int coluna, const QString &valor,
                                  Moeda armazenado, Moeda atual) {
    CriticaCelula r;
    r.valor = valor;
    const QString bruto = valor.trimmed();
    // Text that does not parse as a number counts as empty, so an amount column then gets "0" and
    // a date column is cleared.
    const QString v = Numero(bruto) ? bruto : QString();
    const QString s = cfg.Sheet();
    const QString campo = cfg.Colunas.value(coluna).campo;
    const auto recusa = [&](const QString &codigo) {
        r.aceita = false;
        r.codigo = codigo;
        // A refusal without a code is silent: the value is turned down and no message type is set.
        r.tipo = codigo.isEmpty() ? CriticaCelula::Nenhum : CriticaCelula::Recusa;
        return r;
    };
    const auto porFicha = [&](std::initializer_list<std::pair<const char *, const char *>> l) {
        for (const auto &[f, c] : l)
            if (s == f)
                return QString::fromLatin1(c);
        // A sheet not in the list gets an empty code, which makes the refusal silent.
        return QString();
    };
    switch (cfg.Formato(coluna)) {
    case FormatoBound::Valor:
    case FormatoBound::Inteiro:
    case FormatoBound::Percentual:
    case FormatoBound::Quantidade: {
        const int f = cfg.Formato(coluna);
        if (v.isEmpty()) {
            r.valor = "0";
            return r;
        }
        // Whole numbers leave before the mask and limit checks and keep the text as typed.
        if (f == FormatoBound::Inteiro)
            return r;
        r.valor = v.startsWith(',') ? "0" + v : v;
        if (!Bound_Cabe_Na_Mascara(cfg, r.valor, f))
            return recusa(CodigoMensagem("001450"));
        // Only the total column is tested against the sum, after the value has been found to fit
        // its own mask.
        if (f == FormatoBound::Valor && coluna == cfg.ColunaTotal() &&
            Bound_Total_Excede(cfg, armazenado, atual))
            return recusa(CodigoMensagem("001450"));
        if (f == FormatoBound::Percentual) {
            const Moeda p = *Numero(r.valor);
            // Both 0 and 100 are accepted. Sheet 51 has its own messages for two of its fields;
            // the rest share the general one.
            if (p < Moeda() || p > Moeda::DeInteiro(100)) {
                if (s == "51" && EhCampo(campo, "Va_Percentual_Total"))
                    return recusa(CodigoMensagem("510030"));
                if (s == "51" && EhCampo(campo, "Va_Percentual_Votante"))
                    return recusa(CodigoMensagem("510040"));
                return recusa(CodigoMensagem("001450"));
            }
        }
        return r;
    }
    case FormatoBound::Data: {
        if (v.isEmpty()) {
            r.valor.clear();
            return r;
        }
        if (!ValidaData(v) ||
            !QDate::fromString(FormataMascara(v, Mascara::Data), "dd/MM/yyyy").isValid())
            return recusa(porFicha({{"37", "370120"}, {"55", "550020"}}));
        r.valor = v;
        bool fora = false;
        // Dates outside these ranges are kept and only bring a notice. Both ends count as inside:
        // on sheet 37, 31122050 passes quietly and 01012051 is reported. Sheet 55 is tested only
        // when the declaration's situation is "0".
        if (s == "37" &&
            (EhCampo(campo, "Da_Inicio_Vigencia") || EhCampo(campo, "Da_Fim_Vigencia")))
            fora = !DataNoIntervalo(v, {1960, 1, 1}, {2050, 12, 31});
        else if (s == "55" && RegDeclaracao.In_Situacao_Declaracao == "0") {
            if (EhCampo(campo, "Da_Abertura"))
                fora = !DataNoIntervalo(v, {1951, 1, 1}, {2004, 12, 31});
            else if (EhCampo(campo, "Data_Encerramento"))
                fora = !DataNoIntervalo(v, {2004, 1, 1}, {2004, 12, 31});
        }
        if (fora) {
            r.codigo = s == "37" ? CodigoMensagem("370130") : CodigoMensagem("550030");
            r.tipo = CriticaCelula::Informa;
        }
        return r;
    }
    case FormatoBound::CPF:
        if (!v.isEmpty() && !ValidaCPF(v))
            return recusa(CodigoMensagem("030040"));
        return r;
    case FormatoBound::CNPJ:
        if (!v.isEmpty() && !ValidaCNPJ(v))
            return recusa(porFicha({{"51", "510010"}, {"53", "530020"}, {"55", "550010"}}));
        return r;
    case FormatoBound::CpfOuCnpj: {
        if (v.isEmpty())
            return r;
        const bool zeros = v.count('0') == v.size();
        // The length chooses the check, and any length other than 11 or 14 fails.
        bool ok = v.size() == 11 ? ValidaCPF(v) : v.size() == 14 ? ValidaCNPJ(v) : false;
        // Sheets 32 and 34 also take a number made only of zeros, provided it has the length of a
        // CPF or a CNPJ.
        if (!ok && zeros && (v.size() == 11 || v.size() == 14) && (s == "32" || s == "34"))
            ok = true;
        if (!ok)
            return recusa(s == "34" ? CodigoMensagem("340020") : CodigoMensagem("320020"));
        return r;
    }
    case FormatoBound::NCM:
        if (v.isEmpty())
            return r;
        // Checked in two steps: for "12345678" the value is refused unless some eight-digit code
        // begins with "123456".
        if (v.size() != 8 || !ExisteNCM(cfg, v, 6))
            return recusa(porFicha({{"33", "330020"}, {"35", "350020"}}));
        // The first six digits are known here, so a missing full code only brings a warning and
        // the value stays.
        if (!ExisteNCM(cfg, v, 8)) {
            r.codigo = porFicha({{"33", "330025"}, {"35", "350025"}});
            r.tipo = r.codigo.isEmpty() ? CriticaCelula::Nenhum : CriticaCelula::Aviso;
        }
        return r;
    case FormatoBound::SimNao: {
        // Only the first letter counts, in either case. An empty cell is refused too, without a
        // message.
        const QString c = bruto.left(1).toUpper();
        if (c != "S" && c != "N")
            return recusa({});
        return r;
    }
    case FormatoBound::Pais:
        if (v.isEmpty())
            return recusa({});
        return r;
    default:
        return r;
    }
}

// Tells whether the user has filled in anything. The values must be in the order of Colunas; one
// missing at the end counts as blank.
bool Bound_Linha_Vazia(const ConfigBound &cfg, const QVariantList &valores) {
    for (int i = 0; i < cfg.Colunas.size(); ++i) {
        const ColunaBound &c = cfg.Colunas[i];
        if (c.oculta || c.campo == "N")
            continue;
        const QString v = valores.value(i).toString().trimmed();
        if (v.isEmpty())
            continue;
        // These lists use "0", and the IRRF revenue "0000", for nothing chosen. In other columns a
        // zero counts as content, so a row with an amount of "0" is not empty.
        if ((EhCampo(c.campo, "Co_Beneficio_Fiscal") || EhCampo(c.campo, "Co_Projeto")) && v == "0")
            continue;
        if (EhCampo(c.campo, "Co_Receita_IRRF") && v == "0000")
            continue;
        return false;
    }
    return true;
}

int PaisNumerico(const QString &codigoPais) {
    // An unknown country code gives 0.
    return ValorUnico("SELECT Co_Pais_N FROM CB_PAIS WHERE Co_Pais = ?", {codigoPais}).toInt();
}

// Does nothing unless the table has both an N field and a counter field, as the counter is what
// identifies each row for the update.
void Bound_Renumera_Ordem(const ConfigBound &cfg) {
    if (!cfg.TemColunaOrdem)
        return;
    QString contador;
    for (const auto &c : ColunasTabela(cfg.TabelaBound))
        if (c.contador)
            contador = c.nome;
    if (contador.isEmpty())
        return;
    // All rows or none: a failure half-way leaves the old numbers.
    Transacao t;
    QSqlQuery q = Executa("SELECT " + contador + " FROM " + cfg.TabelaBound + CondicaoChaves(cfg) +
                              (cfg.Ordem.isEmpty() ? QString() : " ORDER BY " + cfg.Ordem),
                          cfg.ValoresChave);
    // All keys are read before the first update, so the rows are not changed while the query is
    // still going through them.
    QVariantList chaves;
    while (q.next())
        chaves.append(q.value(0));
    for (int i = 0; i < chaves.size(); ++i)
        ExecutaComando("UPDATE " + cfg.TabelaBound + " SET N = ? WHERE " + contador + " = ?",
                       {i + 1, chaves[i]});
    t.Confirma();
}

// Writes the number of rows to the operation they belong to. The count is read from the database,
// so it should run after rows have been stored or deleted.
void Bound_Grava_Qt_Remetentes(const ConfigBound &cfg) {
    if (!cfg.DeOperacao())
        return;
    ExecutaComando("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Qt_Remetentes_Destinatarios = ? "
                   "WHERE In_Seq_Ent_Sai = ?",
                   {Bound_Conta_Linhas(cfg), OperacaoEscolhida(cfg.Sheet())});
}

// Returns the text to insert for a key, which may differ from the key itself; an empty result
// rejects it.
QString Bound_Filtra_Tecla(const ConfigBound &cfg, int coluna, QChar ch, const QString &texto,
                           int cursor, int inicioSelecao, int tamanhoSelecao) {
    const QString mascara = MascaraCelula(cfg, coluna, texto);
    // List columns show names, so they take text keys whatever their format code.
    const TipoTeclaBound tipo =
        EhLista(cfg.Formato(coluna)) ? TipoTeclaBound::Texto : TipoTecla(mascara);
    const int inteiras = CasasInteiras(mascara);
    const int decimais = CasasDecimais(mascara);
    const QString passa(ch);
    if (ch == ',' || ch == '.') {
        if (tipo == TipoTeclaBound::Texto)
            return passa;
        // A point is taken as a comma here. The comma is refused if there is already one, or if
        // more characters than the decimals allow would end up after it: with two decimals,
        // "12345" takes it after the 3 but not after the 2.
        if (tipo != TipoTeclaBound::Numerico || decimais == 0)
            return {};
        if (texto.isEmpty())
            return "0,";
        // Bound_Aceita_Virgula
        if (texto.contains(',') || texto.size() - cursor > decimais)
            return {};
        return ",";
    }
    if (ch == '-') {
        if (tipo == TipoTeclaBound::Texto)
            return passa;
        if (tipo == TipoTeclaBound::SimNao)
            return {};
        // A minus is accepted in this one column if it replaces the whole text, goes to the start
        // of a text without one, or replaces the existing one inside the selection.
        if (cfg.Sheet() == "51" && coluna == 8) {
            const bool tudo = tamanhoSelecao > 0 && tamanhoSelecao == texto.size();
            const int menos = int(texto.indexOf('-'));
            if (tudo || (menos < 0 && cursor == 0) ||
                (menos >= 0 && menos >= inicioSelecao && menos < inicioSelecao + tamanhoSelecao))
                return passa;
        }
        return {};
    }
    if (ch.isDigit()) {
        if (tipo == TipoTeclaBound::SimNao)
            return {};
        if (tipo != TipoTeclaBound::Numerico)
            return passa;
        // Bound_Aceita_Digito, over the text without the selection that the digit replaces.
        QString t = texto;
        int p = cursor;
        if (tamanhoSelecao > 0) {
            t.remove(inicioSelecao, tamanhoSelecao);
            // With the selection gone, the digit goes in where the selection began.
            p = inicioSelecao;
        }
        const int virgula = int(t.indexOf(','));
        const int digitos = int(t.size()) - (t.startsWith('-') ? 1 : 0);
        // Without a comma, all characters but the sign are whole places: with 4 places "-123"
        // takes another digit and "1234" does not.
        if (decimais == 0 || virgula < 0)
            return digitos >= inteiras ? QString() : passa;
        // After the comma the decimals are counted: in "12,34" with two decimals a digit at the
        // end is refused. Before the comma only the whole places count, so the same text still
        // takes one at the start.
        if (virgula < p)
            return t.size() - virgula - 1 >= decimais ? QString() : passa;
        return virgula - (t.startsWith('-') ? 1 : 0) >= inteiras ? QString() : passa;
    }
    switch (tipo) {
    case TipoTeclaBound::SimNao:
        // Either case is accepted and turned into a capital, the form the cell formatting compares
        // with.
        if (ch == 's' || ch == 'n' || ch == 'S' || ch == 'N')
            return QString(ch.toUpper());
        return {};
    case TipoTeclaBound::Texto: {
        int codigo = ch.unicode();
        // The filter changes the code in place, and 0 means that the key is rejected. Digits,
        // comma, point and minus were dealt with above and do not reach it.
        FiltraTeclaPorTipo(codigo, "2", false, false);
        return codigo == 0 ? QString() : QString(QChar(codigo));
    }
    default:
        return {};
    }
}

} // namespace zovi
