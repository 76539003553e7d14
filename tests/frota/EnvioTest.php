<?php

// What arrives in the database: every byte that a text can hold, each day once, whoever else sends and whatever
// breaks.

declare(strict_types=1);

namespace Vorna\Mrel\Testes;

use Vorna\Mrel\Exportacao;
use Vorna\Mrel\Periodo;
use Vorna\Mrel\Relay;

final class EnvioTest extends Caso
{
    private const DIA = '2026-03-10';

    /** A relay with one day of $n messages of a user. */
    private static function pequeno(Arvore $a, string $nome, int $n, string $dia = self::DIA): Relay
    {
        $eventos = [];
        for ($i = 0; $i < $n; ++$i) {
            array_push($eventos, "08:15 1 1 M$i INTERNO ana@$nome.example 100", "08:16 1 2 M$i rui@x.example", "08:16 1 4 M$i");
        }
        $a->eventos($dia, ...$eventos)->contas($dia, [0, 0, 0, 0, $n, 100 * $n, 0, 0], [8 => ["ana@$nome.example $n 1 0 0 0 0 0 0"]]);
        return new Relay($a->dados, $nome, fuso: new \DateTimeZone($a->fuso));
    }

    private static function roda(Relay $relay, string ...$mais): Vtmrel
    {
        return Vtmrel::roda(self::envia($relay, ...($mais ?: ['--de=' . self::DIA])));
    }

    /** Whatever stands in a log comes back as it was; only a NUL, which PostgreSQL has not, shows as its picture. */
    public function testTodosOsBytes(): void
    {
        $a = new Arvore();
        $textos = ["crlf\r", "meio\rcr", "\\.", '\\.\\n\\t', "\x01\x02", "a\tb", 'aspas "duas" e \'uma\'', ',;,', "\xE1\xFF\x80",
            "nul\0nul", '\N', '', ' ', '"', "\"\r\""];
        $linhas = [];
        foreach ($textos as $i => $t) {
            array_push(
                $linhas,
                dechex($a->hora(self::DIA . ' 08:00') + $i) . " 2 10 M$i $t\n",
                "0 2 2 M$i $t@x.example\n",
                "69b00000 3 $t\n"
            );
        }
        file_put_contents($a->caminho('compact_mail', self::DIA), implode('', $linhas));
        $usuarios = array_map(static fn (string $t): string => strtr($t, ' ', '_') . ' 1 10 1 10 0 0 0 0', array_diff($textos, ['', ' ']));
        $a->contas(self::DIA, [1, 2, 3, 4, 5, -1, 7, 8], [7 => $usuarios]);
        $relay = new Relay($a->dados, '\\.', fuso: new \DateTimeZone($a->fuso));
        $r = self::roda($relay);
        self::assertSame([0, ''], [$r->codigo, $r->erros]);
        $exportacao = new Exportacao($relay);
        $nul = static fn (string $t): string => strtr($t, ["\0" => "\u{2400}"]);
        $esperado = [];
        foreach ($exportacao->eventos(Periodo::dia(self::DIA, $relay->fuso)) as $e) {
            $esperado[] = [(string) $e->n, $e->segundos ? (string) $e->segundos : null, $e->tipo, $nul($e->mensagem), $nul($e->nome), $nul($e->texto)];
        }
        self::assertGreaterThan(3 * count($textos) - 5, count($esperado));
        self::assertSame($esperado, self::$cluster->sql('SELECT n, extract(epoch FROM quando)::int, tipo, mensagem, nome, texto FROM eventos ORDER BY n'));
        $nomes = [];
        foreach ($exportacao->usuarios(Periodo::dia(self::DIA, $relay->fuso)) as $u) {
            $nomes[] = [$nul($u->usuario), (string) $u->bytesRecebidos];
        }
        sort($nomes);
        self::assertSame($nomes, self::$cluster->sql('SELECT usuario, bytes_recebidos FROM usuarios ORDER BY 1'));
        self::assertSame([['5', '4294967295']], self::$cluster->sql('SELECT internas, bytes_internas FROM totais'));
    }

    /** Sums of bytes that the day files began again at 0 are whole here. */
    public function testBytesInteiros(): void
    {
        $a = new Arvore();
        $eventos = [];
        for ($i = 0; $i < 5; ++$i) {
            array_push($eventos, "09:0$i 1 1 L$i INTERNO ana@x.example 2000000000", "09:0$i 1 2 L$i rui@y.example", "09:0$i 1 4 L$i");
        }
        $volta = 10_000_000_000 % 2 ** 32;
        $assinado = $volta >= 2 ** 31 ? $volta - 2 ** 32 : $volta;
        $a->eventos(self::DIA, ...$eventos)->contas(self::DIA, [0, 0, 0, 0, 5, $assinado, 0, 0], [
            9 => ["ana@x.example 5 $assinado 0 0 0 0 0 0", "rui@y.example 0 0 5 $assinado 0 0 0 0"],
            10 => ['eva@x.example 5 1000 3 70 0 0 0 0'],
        ]);
        self::roda(new Relay($a->dados, 'r', fuso: new \DateTimeZone($a->fuso)));
        self::assertSame([['10000000000', '0']], self::$cluster->sql('SELECT bytes_internas, bytes_externas FROM dias'));
        self::assertSame([['10000000000']], self::$cluster->sql('SELECT bytes_internas FROM horas WHERE hora = 9'));
        self::assertSame(
            [['ana@x.example', '10000000000', '0'], ['eva@x.example', '1000', '70'], ['rui@y.example', '0', '10000000000']],
            self::$cluster->sql('SELECT usuario, bytes_enviados, bytes_recebidos FROM dias_usuario ORDER BY 1')
        );
    }

    /** A day replaces itself; --desde-o-ultimo sends what is missing or has changed, and nothing else. */
    public function testDeNovoEDesdeOUltimo(): void
    {
        $a = new Arvore();
        $relay = self::pequeno($a, 'r', 3);
        self::pequeno($a, 'r', 4, '2026-03-11');
        self::pequeno($a, 'r', 5, '2026-03-12');
        $ponto = tempnam(sys_get_temp_dir(), 'vt_ponto');
        file_put_contents($ponto, '1 Thu Mar 12 00:00:00 2026');
        $relay = new Relay($a->dados, 'r', ponto: $ponto, fuso: $relay->fuso);
        $dias = static fn (Vtmrel $r): array => array_column(array_slice(Vtmrel::csv($r->saida), 1), 1);
        $desde = static fn (): array => $dias(self::roda($relay, '--desde-o-ultimo'));
        foreach ([1, 2] as $_) {
            self::assertSame("relay,dia,usuarios,eventos\nr,2026-03-10,1,9\n", self::roda($relay)->saida);
            self::assertSame([['r', '2026-03-10', '3', '1', '9']], self::contagem());
        }
        // The day of the point is not complete.
        self::assertSame(['2026-03-11'], $desde());
        self::assertSame([], $desde());
        self::pequeno($a, 'r', 2);
        self::assertSame(['2026-03-10'], $desde());
        file_put_contents($ponto, '1 Fri Mar 13 00:00:00 2026');
        self::assertSame(['2026-03-12'], $desde());
        self::assertSame([], $dias(self::roda($relay, '--since-the-last', '--from=2026-03-12')));
        self::assertSame(
            [['r', '2026-03-10', '2', '1', '6'], ['r', '2026-03-11', '4', '1', '12'], ['r', '2026-03-12', '5', '1', '15']],
            self::contagem()
        );
        unlink($ponto);
    }

    /** Four relays, one of them twice, on days that nobody sent before. */
    public function testAoMesmoTempo(): void
    {
        $arvores = $comecados = [];
        foreach (['a', 'b', 'c', 'd', 'd'] as $i => $nome) {
            $arvores[$i] = $nome === 'd' && $i > 3 ? $arvores[3] : new Arvore();
            foreach (['2026-03-10', '2026-03-11'] as $dia) {
                $relay = self::pequeno($arvores[$i], $nome, 500 + $i, $dia);
            }
            $relays[] = $relay;
        }
        foreach ($relays as $relay) {
            $comecados[] = self::comeca(self::envia($relay, '--de=2026-03-10', '--ate=2026-03-11'));
        }
        foreach ($comecados as $comecado) {
            self::assertSame([0, ''], self::espera($comecado));
        }
        $esperado = [];
        foreach (['a' => 500, 'b' => 501, 'c' => 502, 'd' => 504] as $nome => $n) {
            foreach (['2026-03-10', '2026-03-11'] as $dia) {
                $esperado[] = [$nome, $dia, "$n", '1', (string) (3 * $n)];
            }
        }
        self::assertSame($esperado, self::contagem());
    }

    /** One day of one relay, a second time while the first is under way: it waits, and takes its place. */
    public function testOMesmoDiaDeDois(): void
    {
        $a = new Arvore();
        $relay = self::pequeno($a, 'r', 900);
        $trava = self::travaNoMeio();
        $primeiro = self::comeca(self::envia($relay, '--de=' . self::DIA));
        self::ate("SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND objid = 42 AND NOT granted");
        $segundo = self::comeca(self::envia($relay, '--de=' . self::DIA));
        self::ate("SELECT 1 FROM pg_locks WHERE NOT granted GROUP BY 1 HAVING count(*) = 2");
        pg_close($trava);
        self::assertSame([[0, ''], [0, '']], [self::espera($primeiro), self::espera($segundo)]);
        self::assertSame([['r', self::DIA, '900', '1', '2700']], self::contagem());
    }

    /** Consolidated anew while it is sent: what was read may be half of each, so none of it stays. */
    public function testConsolidadoDuranteOEnvio(): void
    {
        $a = new Arvore();
        $relay = self::pequeno($a, 'r', 900);
        $trava = self::travaNoMeio();
        $comecado = self::comeca(self::envia($relay, '--de=' . self::DIA));
        self::ate("SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND objid = 42 AND NOT granted");
        self::pequeno($a, 'r', 600);
        pg_close($trava);
        [$codigo, $erros] = self::espera($comecado);
        self::assertSame([1, 1], [$codigo, substr_count($erros, 'consolidado de novo')]);
        self::assertSame([], self::contagem());
    }

    /** From now on the server waits at the 2000th event of a day for a lock that the connection has. */
    private static function travaNoMeio(): \PgSql\Connection
    {
        self::$cluster->sql("CREATE FUNCTION espera() RETURNS trigger LANGUAGE plpgsql AS
            'BEGIN IF new.n = 2000 THEN PERFORM pg_advisory_xact_lock(42); END IF; RETURN new; END';
            CREATE TRIGGER espera BEFORE INSERT ON eventos FOR EACH ROW EXECUTE FUNCTION espera()");
        $trava = self::$cluster->conecta();
        pg_query($trava, 'SELECT pg_advisory_lock(42)');
        return $trava;
    }

    /** @return array<string, array{\Closure(resource): mixed, ?int}> what breaks a sending, and the exit code of a sender that can tell */
    public static function quebras(): array
    {
        return [
            'killed' => [static fn ($p) => proc_terminate($p, 9), null],
            'the server goes' => [static fn () => self::$cluster->desliga('immediate'), 1],
            'its connection is cut' => [static fn () => self::$cluster->sql(
                "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'vtmrel'"
            ), 1],
        ];
    }

    /**
     * Broken in the middle of the events of a day: what was there before stays, whole, and the next run mends all.
     *
     * @dataProvider quebras
     */
    public function testQuebra(\Closure $quebra, ?int $codigo): void
    {
        $a = new Arvore();
        $relay = self::pequeno($a, 'r', 3);
        self::pequeno($a, 'r', 3, '2026-03-11');
        self::assertSame(0, self::roda($relay, '--de=2026-03-11')->codigo);
        $antes = self::contagem();
        self::pequeno($a, 'r', 900, '2026-03-11');
        $trava = self::travaNoMeio();
        $comecado = self::comeca(self::envia($relay, '--de=2026-03-10', '--ate=2026-03-11'));
        self::ate("SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND objid = 42 AND NOT granted");
        $quebra($comecado[0]);
        [$saiu, $erros] = self::espera($comecado);
        $codigo === null ? self::assertNotSame(0, $saiu) : self::assertSame($codigo, $saiu, $erros);
        pg_close($trava);
        if ($codigo === 1) {
            self::assertMatchesRegularExpression('/^vtmrel: O banco da frota não levou o envio ao fim \(.*os dias prontos ficam\.\n$/', $erros);
        }
        @pg_connect(self::$cluster->dsn(), PGSQL_CONNECT_FORCE_NEW) || self::$cluster->liga();
        self::ate("SELECT 1 WHERE NOT EXISTS (SELECT FROM pg_stat_activity WHERE application_name = 'vtmrel')");
        // The first day got there before.
        self::assertSame([['r', '2026-03-10', '3', '1', '9'], ...$antes], self::contagem());
        self::$cluster->sql('DROP FUNCTION espera CASCADE');
        self::assertSame(0, self::roda($relay, '--de=2026-03-10', '--ate=2026-03-11')->codigo);
        self::assertSame([['r', '2026-03-10', '3', '1', '9'], ['r', '2026-03-11', '900', '1', '2700']], self::contagem());
    }

    public function testAnonimo(): void
    {
        $a = new Arvore();
        $relay = self::pequeno($a, 'r', 2);
        self::pequeno($a, 'r', 2, '2026-03-11');
        $chave = tempnam(sys_get_temp_dir(), 'vt_chave');
        file_put_contents($chave, "segredo-de-mais-de-16-bytes\n");
        $dito = '';
        foreach (['2026-03-10', '2026-03-11'] as $dia) {
            $r = self::roda($relay, "--de=$dia", '--anonimo', "--chave=$chave");
            self::assertSame(0, $r->codigo, $r->erros);
            $dito .= $r->saida . $r->erros;
        }
        [[$simbolo]] = $nomes = self::$cluster->sql('SELECT DISTINCT usuario FROM usuarios');
        self::assertCount(1, $nomes, 'the same person, the same token');
        self::assertMatchesRegularExpression('/^u[0-9a-f]{16}@r\.example$/', $simbolo);
        self::assertSame([[$simbolo]], self::$cluster->sql("SELECT DISTINCT nome FROM eventos WHERE tipo = 'submetida'"));
        $tudo = $dito . json_encode([self::$cluster->sql('SELECT * FROM eventos'), self::$cluster->sql('SELECT * FROM usuarios'),
            self::$cluster->sql('SELECT * FROM envios'), self::$cluster->sql('SELECT query FROM pg_stat_activity')]);
        foreach (['segredo', 'ana', 'rui'] as $oculto) {
            self::assertStringNotContainsString($oculto, $tudo);
        }
        // Sent by name before, it is not what was asked for now.
        self::roda($relay);
        self::assertStringContainsString(',2026-03-10,', self::roda($relay, '--desde-o-ultimo', '--ate=2026-03-11', '--de=2026-03-10', '--anonimo', "--chave=$chave")->saida);
        unlink($chave);
    }

    public function testRecusas(): void
    {
        $a = new Arvore();
        $relay = self::pequeno($a, 'r', 1);
        self::$cluster->sql('CREATE DATABASE vazio');
        self::$cluster->sql('CREATE DATABASE outra');
        self::$cluster->com('pgsql', 'outra')->sql("COMMENT ON SCHEMA vtmrel IS 'vtmrel 999'", 'outra');
        $dsn = self::$cluster->dsn();
        foreach ([
            [3, 'PGPASSFILE', "--para=$dsn password=segredo"],
            [3, 'PGPASSFILE', '--para=postgresql://ana:segredo@banco/frota'],
            [3, 'PGPASSFILE', '--para=postgres://banco/frota?user=ana&password=segredo'],
            [3, 'vtmrel esquema pgsql', '--para=' . self::$cluster->dsn('vazio')],
            [3, 'outra versão', '--para=' . self::$cluster->dsn('outra')],
            [3, 'Falta --chave', "--para=$dsn", '--anonimo'],
            [1, 'não atende', "--para=$dsn port=9"],
            [1, 'não atende', '--para=host=/nao/existe segredo'],
        ] as [$codigo, $frase, $para]) {
            $r = Vtmrel::roda(['envia', "--dados=$relay->dados", '--fuso=UTC', '--de=' . self::DIA, $para, ...(str_contains($frase, 'chave') ? ['--anonimo'] : [])]);
            self::assertSame([$codigo, ''], [$r->codigo, $r->saida], "$para: $r->erros");
            self::assertMatchesRegularExpression("/^vtmrel: .*$frase.*\n$/", $r->erros);
            str_contains($para, 'nao/existe') || self::assertStringNotContainsString('segredo', $r->erros);
        }
        foreach ([['envia', "--dados=$relay->dados"], ['esquema', 'oracle'], ['esquema']] as $argumentos) {
            self::assertSame(3, Vtmrel::roda($argumentos)->codigo);
        }
        // A day that cannot be read stops before anything of it is changed.
        self::roda($relay);
        unlink($a->caminho('compact_mail', self::DIA));
        self::assertSame(3, self::roda($relay)->codigo);
        self::assertSame([['r', self::DIA, '1', '1', '3']], self::contagem());
    }
}
