/*
 * Writes declarations to backup files and holds the format they share with the restore: a header
 * with a check value, one fixed-width line per table row, an end line and chr 26.
 * GravaCopiaSeguranca picks the file for one declaration, has LeituraCopia build the text in
 * memory and writes it only when whole. In a run, a CorridaCopias reuses one LeituraCopia and
 * gathers files in a batch that ConcluiCorridaCopias puts in place and counts, so that call must
 * come before InformaFimCorridaSeguranca. Answers and counts pass through globals such as
 * SegurancaInterrompida, ErroSegurancaRepetir and QtdDeclaracoesSeguranca.
 */
#include "delivery/copiaSeguranca.h"

#include "delivery/campoCopia.h"
#include "platform/bibliotecaVerificacao.h"
#include "platform/caixaMensagem.h"
#include "platform/escritaSegura.h"
#include "platform/progresso.h"
#include "store/estadoPrograma.h"
#include "store/descricoes.h"
#include "store/criticas.h"
#include "store/erros.h"
#include "store/mensagens.h"
#include "store/tabelasDeclaracao.h"
#include "store/textoErro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QStorageInfo>

#include <optional>

namespace zovi {

namespace {
// The identity that makes two copies "the same declaration".
const char *const ColunasIdentidade[] = {"Nu_CNPJ", "In_Situacao_Declaracao", "In_Retificadora",
                                         "In_Evento", "Da_Evento"};
constexpr int UltimaTabelaSimples = 64;
constexpr int PrimeiraFamilia = 65;
constexpr int EspacoPastaNova = 512;

// Child rows that the file keeps, by sheet, for the child tables that several sheets share.
QStringList FichasFilhas(int numero) {
    // An empty list means no filter by sheet: the constructor of LeituraCopia adds one marker for
    // each sheet named here and MontaTexto binds the same list, so markers and values stay equal
    // in number.
    switch (numero) {
    case 66:
        return {"40", "42"};
    case 72:
        return {"32", "34"};
    case 73:
        return {"33", "35"};
    default:
        return {};
    }
}

QString ColunasSql(const TabelaCopia &tabela) {
    // Schema order, as in tabela.campos: AcrescentaLinha pairs the two by index, and the parent
    // key is read at index 1.
    QStringList nomes;
    for (const ColunaEsquema &c : tabela.colunas)
        nomes.append(c.nome);
    return nomes.join(", ");
}

void CedeVez() {
    // A click on a cancel button can only take effect while events are handled, so MontaTexto
    // calls this before it reads GravacaoCopiaCancelada.
    QCoreApplication::processEvents();
}

// The whole bar of a window, when there is one, for a step that counts its work.
std::optional<ParteProgresso> BarraInteira(Progresso *progresso) {
    std::optional<ParteProgresso> barra;
    if (progresso)
        barra.emplace(*progresso, 0, ProgressoConcluido);
    return barra;
}

// Appends the line of the row to destino, one part of a backup whose bytes so far are tamanho
// (the line then counted in); a backup past the largest one is refused before it grows further.
void AcrescentaLinha(int numero, const TabelaCopia &tabela, const LinhaConsulta &linha,
                     QByteArray &destino, qsizetype &tamanho) {
    const qsizetype fimLinha = 2;
    // Checked before the resize, with room kept for the end line, so that the text cannot outgrow
    // the limit in its last step. tamanho also counts child lines still held outside the main
    // text.
    if (tamanho + tabela.largura + fimLinha + qsizetype(sizeof(LinhaFimCopia)) > TamanhoMaximoCopia)
        throw ErroZovi(
            Erro::Estouro,
            "A cópia de segurança desta declaração passaria do tamanho máximo de uma "
            "cópia (" +
                QLocale(QLocale::Portuguese, QLocale::Brazil).toString(TamanhoMaximoCopia) +
                " bytes).\nCópia de segurança não gravada.");
    const qsizetype inicio = destino.size();
    destino.resize(inicio + tabela.largura + fimLinha);
    char *texto = destino.data() + inicio;
    // Table 7 gives "07" and table 74 gives "74", the two bytes that TabelaDaLinhaCopia reads
    // back.
    texto[0] = char('0' + numero / 10);
    texto[1] = char('0' + numero % 10);
    qsizetype pos = 2;
    for (int i = 0; i < tabela.campos.size(); ++i) {
        try {
            EscreveCampoCopia(texto + pos, tabela.campos[i], linha.value(i));
        } catch (const ValorForaDoCampo &erro) {
            // The half-written line is cut off again, and the error goes on with the table before
            // the column, so that the user's box names both.
            destino.truncate(inicio);
            throw ValorForaDoCampo(tabela.nome + "." + erro.Coluna);
        }
        pos += tabela.campos[i].largura;
    }
    texto[pos] = '\r';
    texto[pos + 1] = '\n';
    tamanho += tabela.largura + fimLinha;
}

QByteArray CampoControle(int32_t crc) {
    // A blank stands in the sign's place of a positive value: 123 gives " 123" and -123 gives
    // "-123", each filled with blanks to the field's width.
    const QByteArray numero = crc < 0 ? QByteArray::number(crc) : " " + QByteArray::number(crc);
    return numero.leftJustified(TamanhoCampoCopia, ' ');
}

bool MesmaDeclaracao(const QHash<QString, QVariant> &linha, const QSqlRecord &declaracao) {
    // The file's texts were trimmed when decoded, so the row's values are trimmed too before they
    // are compared as strings.
    for (const char *coluna : ColunasIdentidade)
        if (linha.value(coluna).toString() != declaracao.value(coluna).toString().trimmed())
            return false;
    return true;
}

// The second line of a file, or nothing when it cannot be read.
QByteArray SegundaLinha(const QString &caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The DECLARACAO line comes right after the header, so the start of the file is read instead
    // of the whole. A file that fails to open yields an empty line, which LeLinhaDeclaracaoCopia
    // rejects, and so counts as no match.
    const QByteArray inicio = f.read(64 * 1024);
    const QList<QByteArray> linhas = LinhasCopia(inicio);
    return linhas.size() > 1 ? linhas[1] : QByteArray();
}

// An error that leaves the declaration out: with more declarations chosen the user says
// whether the run goes on.
void InformaFalhaCopia(const QString &texto, int qtdEscolhidas) {
    if (qtdEscolhidas <= 1) {
        MostraCaixa(texto, Caixa::Critico, TituloAplicacao);
        return;
    }
    if (MostraCaixa(texto + "\n\nDeseja continuar com a gravação da cópia de segurança?",
                    Caixa::SimNao + Caixa::Critico, TituloAplicacao) != Caixa::RespSim)
        SegurancaInterrompida = true;
}

// A failed copy, by error: retry, leave the declaration out, or stop the run.
void TrataErroGravacao(const ErroZovi &erro, const QString &pasta, int qtdEscolhidas) {
    // ErroSegurancaRepetir keeps the error number only when the user chose to repeat; a cancel
    // leaves the 0 set at the start of GravaCopiaSeguranca, and the declaration is left out.
    if (erro.Numero == Erro::NomeArquivoInvalido) {
        if (ExibeMensagem("001110", Caixa::RepeteCancela + Caixa::Pergunta) == Caixa::RespRepete)
            ErroSegurancaRepetir = erro.Numero;
    } else if (erro.Numero == Erro::DiscoCheio) {
        const QString unidade = QStorageInfo(pasta).rootPath();
        // "Continue with the other declarations?": No stops the run.
        ErroSegurancaRepetir = 0;
        if (ExibeMensagem("001230", Caixa::SimNao + Caixa::Critico, {}, unidade) != Caixa::RespSim)
            SegurancaInterrompida = true;
    } else {
        InformaFalhaCopia(TextoErroCopia(erro.Numero, TextoDoErro(erro.Numero, erro.Descricao)),
                          qtdEscolhidas);
    }
}
} // namespace

void InformaFimCorridaSeguranca(int operacao, int qtdEscolhidas, Progresso *progresso) {
    if (QtdDeclaracoesSeguranca <= 0)
        return;
    // The run is over: the box does not stand over a bar still short of its end.
    if (progresso)
        progresso->DefineValor(ProgressoConcluido);
    const bool gravacao = operacao == OperacaoGravacao;
    // With 3 declarations done of 5 chosen the box warns with both numbers; the plain success text
    // needs all of them.
    if (QtdDeclaracoesSeguranca < qtdEscolhidas) {
        MensagemHabilitada = true;
        ExibeMensagem(gravacao ? "001280" : "001290", Caixa::Exclamacao, {},
                      QtdDeclaracoesSeguranca, qtdEscolhidas);
        return;
    }
    const bool uma = QtdDeclaracoesSeguranca == 1;
    const char *const texto =
        gravacao
            ? (uma ? "Declaração copiada com sucesso." : "Declarações copiadas com sucesso.")
            : (uma ? "Declaração recuperada com sucesso." : "Declarações recuperadas com sucesso.");
    MostraCaixa(QString::fromUtf8(texto), Caixa::Informacao, TituloAplicacao);
}

QByteArray FimDeLinha() {
    return "\r\n";
}

// The check value is a CRC over all the bytes with its own field taken as zeros, so the result is
// the same before and after the field is filled and a reader can compute it again.
int32_t ControleCopia(const QByteArray &conteudo) {
    // The header with zeros in its field, then the rest as it is: no copy of the whole file.
    const qsizetype fimCampo = InicioControleCopia + TamanhoCampoCopia;
    QByteArray cabecalho = conteudo.left(fimCampo);
    cabecalho.replace(InicioControleCopia, TamanhoCampoCopia, QByteArray(TamanhoCampoCopia, '0'));
    const int32_t crc = Crc32(cabecalho, 0);
    return conteudo.size() > fimCampo
               ? Crc32(conteudo.constData() + fimCampo, conteudo.size() - fimCampo, crc)
               : crc;
}

void GravaControleCopia(QByteArray &conteudo) {
    // A text shorter than the header has no whole field to fill and stays as it is. Otherwise as
    // many bytes go in as come out, so no line moves.
    if (conteudo.size() >= TamanhoCabecalhoCopia)
        conteudo.replace(InicioControleCopia, TamanhoCampoCopia,
                         CampoControle(ControleCopia(conteudo)));
}

QString RaizNomeCopia() {
    return "ZOVI" + AnoExercicio + "COPSEG";
}

bool NomeArquivoCopia(const QString &nome) {
    static const QRegularExpression duasCifras("^[0-9]{2}$");
    const QString raiz = RaizNomeCopia();
    return nome.size() == raiz.size() + 2 && nome.startsWith(raiz) &&
           duasCifras.match(nome.mid(raiz.size())).hasMatch();
}

// 65 is the parent of 66, 67 of 68, and 69 of 70 to 73; 0 stands for a table without a parent, the
// parents themselves and the last table included.
int TabelaPaiCopia(int numero) {
    if (numero == 66)
        return 65;
    if (numero == 68)
        return 67;
    if (numero >= 70 && numero <= 73)
        return 69;
    return 0;
}

QList<TabelaCopia> TabelasCopia() {
    QStringList nomes;
    ListaTabelasDeclaracao(nomes);
    QList<TabelaCopia> tabelas(UltimaTabelaDeclaracao + 1);
    for (int n = PrimeiraTabelaDeclaracao; n <= UltimaTabelaDeclaracao; ++n) {
        TabelaCopia &t = tabelas[n];
        t.nome = nomes[n];
        t.colunas = ColunasTabela(t.nome);
        // The width starts at 2 for the table number: with a Text of 14 and a Boolean the line has
        // 2 + 14 + 1 = 17 bytes, CR LF not counted.
        t.largura = 2;
        for (const ColunaEsquema &c : t.colunas) {
            t.campos.append(CampoCopia(c));
            t.largura += t.campos.last().largura;
        }
    }
    return tabelas;
}

std::optional<QHash<QString, QVariant>> LeLinhaDeclaracaoCopia(QByteArrayView linha) {
    const QList<ColunaEsquema> colunas = ColunasTabela("DECLARACAO");
    if (!linha.startsWith("01"))
        return std::nullopt;
    QHash<QString, QVariant> valores;
    qsizetype pos = 2;
    for (const ColunaEsquema &c : colunas) {
        const CampoCopia campo(c);
        const int largura = campo.largura;
        // A column without encoding or a line that ends early makes the whole row unreadable, and
        // the test stops sliced from reaching past the end.
        if (largura <= 0 || pos + largura > linha.size())
            return std::nullopt;
        const auto valor = DecodificaCampoCopia(campo, linha.sliced(pos, largura));
        if (!valor)
            return std::nullopt;
        valores.insert(c.nome, *valor);
        pos += largura;
    }
    // Bytes left over mean a line of other columns than this schema has, so its values cannot be
    // relied on even if each field was readable.
    if (pos != linha.size())
        return std::nullopt;
    return valores;
}

QList<QByteArray> LinhasCopia(const QByteArray &conteudo) {
    // What follows the end character is dropped. The last piece is kept even when empty: "a", CR
    // LF, "b", CR LF gives "a", "b" and an empty line.
    const qsizetype fim = conteudo.indexOf(FimArquivoCopia);
    const QByteArray texto = fim < 0 ? conteudo : conteudo.left(fim);
    QList<QByteArray> linhas;
    qsizetype inicio = 0;
    for (qsizetype cr = texto.indexOf("\r\n"); cr >= 0; cr = texto.indexOf("\r\n", inicio)) {
        linhas.append(texto.mid(inicio, cr - inicio));
        inicio = cr + 2;
    }
    linhas.append(texto.mid(inicio));
    return linhas;
}

QString TextoErroCopia(long numero, const QString &descricao) {
    switch (numero) {
    case 52:
    case 68:
        return TextoMensagem("001110");
    case 53:
        return TextoMensagem("990053");
    case 61:
        return TextoMensagem("990061");
    case 62:
        return TextoMensagem("990057");
    case 64:
        return TextoMensagem("990064");
    case 70:
        return TextoMensagem("990070");
    case 71:
    case 75:
        return TextoMensagem("990075");
    case 76:
    case 419:
        return TextoMensagem("990052");
    case 1000:
        return TextoMensagem("991000");
    default:
        return descricao;
    }
}

int EspacoLivreUnidade(const QString &unidade, double &livre, double &total) {
    const QStorageInfo armazenamento(unidade);
    // On a result of 1 both outputs are untouched, so a caller must test it before using them. The
    // free figure is what this user may write, which can be less than all the free space.
    if (!armazenamento.isValid() || !armazenamento.isReady())
        return 1;
    livre = double(armazenamento.bytesAvailable());
    total = double(armazenamento.bytesTotal());
    return 0;
}

// Prepares one query per table and one for the count, once, so that a run of many declarations
// does not read the schema again for each.
LeituraCopia::LeituraCopia()
    : tabelas(TabelasCopia()), consultas(UltimaTabelaDeclaracao + 1),
      filhasDe(UltimaTabelaDeclaracao + 1), chaveFilha(UltimaTabelaDeclaracao + 1, -1) {
    QStringList contagens;
    for (int n = TabelaDeclaracao; n <= UltimaTabelaDeclaracao; ++n) {
        const int pai = TabelaPaiCopia(n);
        if (pai == 0) {
            // The same filter serves the rows and their count, so the bar's total agrees with the
            // lines written. The counts are joined in table order, the order in which MontaTexto
            // binds their values.
            const QString filtro = " FROM " + tabelas[n].nome + " WHERE In_Declaracao = ?";
            consultas[n] = "SELECT " + ColunasSql(tabelas[n]) + filtro + " ORDER BY rowid";
            contagens.append("(SELECT count(*)" + filtro + ")");
            continue;
        }
        // Every child row of the declaration at once, to be grouped by parent: what counts is
        // the order of rowid under each parent key, which the index of the key gives (SQLite
        // then sorts nothing, or only the rows of one key).
        filhasDe[pai].append(n);
        // The parent's key is its second column, and the child column of that name tells which
        // parent a row belongs to; chaveFilha keeps its index for the grouping.
        const QString chavePai = tabelas[pai].colunas.value(1).nome;
        for (int i = 0; i < tabelas[n].colunas.size(); ++i)
            if (tabelas[n].colunas[i].nome == chavePai)
                chaveFilha[n] = i;
        QString filtro = " FROM " + tabelas[n].nome + " WHERE " + chavePai + " IN (SELECT " +
                         chavePai + " FROM " + tabelas[pai].nome + " WHERE In_Declaracao = ?)";
        if (const qsizetype fichas = FichasFilhas(n).size())
            filtro += " AND In_Ficha IN (" + ListaMarcadores(fichas) + ")";
        consultas[n] =
            "SELECT " + ColunasSql(tabelas[n]) + filtro + " ORDER BY " + chavePai + ", rowid";
        contagens.append("(SELECT count(*)" + filtro + ")");
    }
    contagem = "SELECT " + contagens.join(" + ");
}

bool LeituraCopia::MontaTexto(qint64 In_Declaracao, QByteArray &texto, Progresso *progresso) {
    // The version is cut or padded to its field, since the check value sits at a fixed position.
    // The zeros hold its place until GravaControleCopia fills it.
    texto = TagCabecalhoCopia + VersaoBase.toLatin1().leftJustified(TamanhoCampoCopia, ' ', true) +
            QByteArray(TamanhoCampoCopia, '0') + FimDeLinha();
    qsizetype tamanho = texto.size(); // with the child lines held for their parents
    // Asked before each simple table and each family, not per row; a true answer makes MontaTexto
    // return false with an unfinished text that must not be written.
    const auto cancelada = [] {
        CedeVez();
        return GravacaoCopiaCancelada;
    };
    const QVariantList declaracao{In_Declaracao};
    // The values of table n's query: the declaration, and the sheets of a shared child table.
    const auto valores = [&](int n) {
        QVariantList v = declaracao;
        for (const QString &ficha : FichasFilhas(n))
            v.append(ficha);
        return v;
    };
    // One snapshot of the declaration, whatever else the program writes between tables.
    Transacao leitura;
    QVariantList valoresContagem;
    // For table 66 this adds three values, the declaration and the sheets 40 and 42, to match its
    // three markers in the count.
    for (int n = TabelaDeclaracao; n <= UltimaTabelaDeclaracao; ++n)
        valoresContagem += valores(n);
    const qint64 linhas = ValorUnico(contagem, valoresContagem).toLongLong();
    qint64 escritas = 0;
    std::optional<ParteProgresso> barra = BarraInteira(progresso);
    const auto escrita = [&] {
        if (barra)
            barra->Avanca(++escritas, linhas);
    };
    if (barra)
        barra->Avanca(0, linhas);
    const auto serializa = [&](int n) {
        PercorreConsulta(consultas[n], declaracao, [&](const LinhaConsulta &linha) {
            AcrescentaLinha(n, tabelas[n], linha, texto, tamanho);
            escrita();
        });
    };

    for (int n = TabelaDeclaracao; n <= UltimaTabelaSimples; ++n) {
        if (cancelada())
            return false;
        serializa(n);
    }

    // Families: each parent row followed at once by its children, child table by child table.
    for (int pai = PrimeiraFamilia; pai < UltimaTabelaDeclaracao; ++pai) {
        // Of 65 to 73 only 65, 67 and 69 pass; the children are written with their parents.
        if (TabelaPaiCopia(pai) != 0)
            continue;
        if (cancelada())
            return false;
        // Each child table's lines, by the key of their parent.
        QList<QHash<qint64, QByteArray>> filhas(filhasDe[pai].size());
        // Children are read first and held by parent key, so one query serves each child table
        // instead of one for each parent row.
        for (qsizetype i = 0; i < filhas.size(); ++i) {
            const int f = filhasDe[pai][i];
            PercorreConsulta(consultas[f], valores(f), [&](const LinhaConsulta &linha) {
                QByteArray &destino = filhas[i][linha.value(chaveFilha[f]).toLongLong()];
                AcrescentaLinha(f, tabelas[f], linha, destino, tamanho);
                escrita();
            });
        }
        PercorreConsulta(consultas[pai], declaracao, [&](const LinhaConsulta &linha) {
            AcrescentaLinha(pai, tabelas[pai], linha, texto, tamanho);
            escrita();
            const qint64 chave = linha.value(1).toLongLong();
            // A parent without children adds nothing here. After a row of table 69 come its rows
            // of 70, then of 71, 72 and 73, the order by which ConferenciaLinhas ties a child to
            // the parent line before it.
            for (const QHash<qint64, QByteArray> &linhas : filhas)
                texto += linhas.value(chave);
        });
    }

    serializa(UltimaTabelaDeclaracao);
    leitura.Confirma();
    texto += QByteArray(LinhaFimCopia) + FimArquivoCopia;
    // Last, since the check value covers every byte of the text, end line included.
    GravaControleCopia(texto);
    return true;
}

void ConcluiCorridaCopias(CorridaCopias &corrida, int qtdEscolhidas, Progresso *progresso) {
    std::optional<ParteProgresso> barra = BarraInteira(progresso);
    const QList<LoteEscritaSegura::Resultado> resultados =
        corrida.lote.Conclui([&](qsizetype feitos, qsizetype total) {
            if (barra)
                barra->Avanca(feitos, total);
        });
    const QList<CorridaCopias::Pendente> pendentes = std::exchange(corrida.pendentes, {});
    for (const LoteEscritaSegura::Resultado &r : resultados) {
        if (r.conclusao == EscritaSegura::Conclusao::Concluida) {
            ++QtdDeclaracoesSeguranca;
            continue;
        }
        const auto pendente = std::find_if(pendentes.begin(), pendentes.end(),
                                           [&](const auto &p) { return p.caminho == r.caminho; });
        // A folder made for this copy goes again; rmdir removes only an empty one, so other copies
        // in it are kept.
        if (pendente != pendentes.end() && pendente->pastaNova)
            QDir().rmdir(QFileInfo(r.caminho).path());
        InformaFalhaCopia(MontaTextoMensagem(TextoMensagem("001240"),
                                             QDir::toNativeSeparators(r.caminho), r.motivo),
                          qtdEscolhidas);
    }
}

bool MontaTextoCopia(qint64 In_Declaracao, QByteArray &texto, Progresso *progresso) {
    LeituraCopia leitura;
    return leitura.MontaTexto(In_Declaracao, texto, progresso);
}

void GravaCopiaSeguranca(const QString &pasta, const QSqlRecord &declaracao, double &espacoLivre,
                         int qtdEscolhidas, Progresso *progresso, CorridaCopias *corrida) {
    RotinaCorrente = "(GravaCopiaSeguranca)";
    // Flags left by the previous declaration are cleared first, or an old cancel would stop this
    // one at its first table.
    GravacaoCopiaCancelada = false;
    ErroSegurancaRepetir = 0;
    const QString cnpj = declaracao.value("Nu_CNPJ").toString().trimmed();
    // The company folder is named by the CNPJ's root: a stored value, so never a path until
    // it is a valid CNPJ (its root eight digits, one plain name under the folder chosen).
    if (!ValidaCNPJ(cnpj)) {
        InformaFalhaCopia(TextoMensagem("000010") + "\nCópia de segurança não gravada.",
                          qtdEscolhidas);
        return;
    }
    const QDir destino(QDir(pasta).filePath(cnpj.left(8)));
    // The copies waiting for this folder go in place first: its names are then what it holds.
    if (corrida && corrida->lote.PendenteNaPasta(destino.path()))
        ConcluiCorridaCopias(*corrida, qtdEscolhidas);
    // Noted after the pending copies are in place and before mkpath: it decides both the 512 bytes
    // charged for a new folder and whether a failure may remove it.
    const bool pastaExistia = destino.exists();

    try {
        // A copy of the same declaration is replaced under its name, once the new one is whole.
        QString nome;
        qint64 tamanhoAntigo = 0;
        const QStringList arquivos = destino.entryList(QDir::Files, QDir::Name);
        for (const QString &arquivo : arquivos) {
            if (!NomeArquivoCopia(arquivo))
                continue;
            // Files are tried in name order and the first match is the one replaced; a file whose
            // line cannot be decoded is passed over, and its name stays taken.
            const auto linha = LeLinhaDeclaracaoCopia(SegundaLinha(destino.filePath(arquivo)));
            if (linha && MesmaDeclaracao(*linha, declaracao)) {
                nome = arquivo;
                break;
            }
        }
        if (!nome.isEmpty()) {
            MensagemHabilitada = true;
            const int resposta = ExibeMensagem(
                "001220", Caixa::SimNaoCancela + Caixa::Pergunta, {},
                ResumoDeclaracao(cnpj, declaracao.value("No_Nome_Empresarial").toString(),
                                 declaracao.value("In_Situacao_Declaracao").toString(),
                                 declaracao.value("In_Retificadora").toString()));
            if (resposta == Caixa::RespCancela)
                SegurancaInterrompida = true;
            // No leaves out this declaration; Cancel also stops the run.
            if (resposta != Caixa::RespSim)
                return;
            tamanhoAntigo = QFileInfo(destino.filePath(nome)).size();
        } else {
            // The lowest free number wins: with 00, 01 and 03 taken the copy becomes 02. The
            // exists test also sees a folder of that name, which the list of files above leaves
            // out.
            for (int i = 0; i < QtdNomesCopia && nome.isEmpty(); ++i) {
                const QString candidato =
                    RaizNomeCopia() + QString::number(i).rightJustified(2, '0');
                if (!QFileInfo::exists(destino.filePath(candidato)))
                    nome = candidato;
            }
            if (nome.isEmpty()) {
                MostraCaixa("Todos os nomes de cópia de segurança (" + RaizNomeCopia() + "00 a " +
                                RaizNomeCopia() + "99) já estão em uso na pasta " +
                                QDir::toNativeSeparators(destino.path()) +
                                ".\nCópia de segurança não gravada.",
                            Caixa::Critico, TituloAplicacao);
                return;
            }
        }

        QByteArray texto;
        try {
            const qint64 chave = declaracao.value("In_Declaracao").toLongLong();
            if (!(corrida ? corrida->leitura.MontaTexto(chave, texto, progresso)
                          : MontaTextoCopia(chave, texto, progresso))) {
                MostraCaixa("Gravação da cópia de segurança atual cancelada.", Caixa::Informacao,
                            TituloAplicacao);
                return;
            }
        } catch (const ValorForaDoCampo &erro) {
            MostraCaixa("O valor do campo " + erro.Coluna +
                            " não cabe na cópia de segurança.\nCópia de segurança não gravada.",
                        Caixa::Critico, TituloAplicacao);
            return;
        }

        double livre = espacoLivre;
        if (!pastaExistia)
            livre -= EspacoPastaNova;
        // A replaced copy gives its room back: with 5000 bytes free and an old copy of 8000, a
        // text of 10000 fits and leaves 3000.
        livre += double(tamanhoAntigo);
        if (livre < double(texto.size()))
            throw ErroZovi(Erro::DiscoCheio, "Disco cheio");

        destino.mkpath("."); // a failure shows when the file is written
        const QString caminho = destino.filePath(nome);
        QString motivo;
        if (!(corrida ? corrida->lote.Grava(caminho, texto, &motivo)
                      : GravaArquivoSeguro(caminho, texto, &motivo))) {
            // The old copy stays; the user is told the system's reason. A company folder made
            // for this copy goes again (only while empty).
            if (!pastaExistia)
                QDir().rmdir(destino.path());
            InformaFalhaCopia(MontaTextoMensagem(TextoMensagem("001240"),
                                                 QDir::toNativeSeparators(caminho), motivo),
                              qtdEscolhidas);
            return;
        }
        // The caller's figure changes only after a successful write, so the next declaration is
        // weighed against what this one left.
        espacoLivre = livre - double(texto.size());

        if (corrida)
            corrida->pendentes.append({caminho, !pastaExistia});
        else
            ++QtdDeclaracoesSeguranca;
    } catch (const ErroZovi &erro) {
        TrataErroGravacao(erro, pasta, qtdEscolhidas);
    }
}

} // namespace zovi
