{ The bench scene over Free Pascal's Crt unit, the closest peer of a DOS
  text-mode program:
    a 20-line list with the marker ">" on its first line; a key; a line of
    52 Cyrillic characters typed at row 23 from column 10, each character
    light cyan, a wait, then cyan, a wait; then the marker one line down per
    key until ESC.
  Usage: crt_scene [step_ms], 80 ms per step unless given. }
program CrtScene;

{$mode objfpc}{$H+}

uses
  Crt, SysUtils;

const
  ListLines = 20;
  ListTop = 2;
  LineColumn = 10;
  LineRow = 23;
  Escape = #27;
  { UTF-8 bytes: Crt passes them through to the terminal as they are. }
  TypedLine = 'Съешь же этих мягких французских булок, да выпей чаю';

{ The bytes of the UTF-8 character at position at, which moves past it. }
function NextCharacter(var at: Integer): string;
var
  length: Integer;
begin
  case Ord(TypedLine[at]) of
    $00..$7F: length := 1;
    $C0..$DF: length := 2;
    $E0..$EF: length := 3;
  else
    length := 4;
  end;
  Result := Copy(TypedLine, at, length);
  Inc(at, length);
end;

procedure DrawList;
var
  line: Integer;
begin
  TextColor(Cyan);
  for line := 1 to ListLines do
  begin
    GotoXY(3, ListTop + line - 1);
    Write('Строка списка номер ', line);
  end;
  GotoXY(1, ListTop);
  Write('>');
end;

procedure TypeLine(stepMs: Integer);
var
  at, column: Integer;
  character: string;
begin
  at := 1;
  column := LineColumn;
  while at <= Length(TypedLine) do
  begin
    character := NextCharacter(at);
    GotoXY(column, LineRow);
    TextColor(LightCyan);
    Write(character);
    Delay(stepMs);
    GotoXY(column, LineRow);
    TextColor(Cyan);
    Write(character);
    Delay(stepMs);
    Inc(column);
  end;
end;

{ An extended key (#0 and its scan code) counts as one key. }
function NextKeyIsEscape: Boolean;
var
  key: Char;
begin
  key := ReadKey;
  if key = #0 then
    ReadKey;
  Result := key = Escape;
end;

procedure MoveMarker;
var
  line: Integer;
begin
  line := 1;
  TextColor(Cyan);
  while not NextKeyIsEscape do
  begin
    GotoXY(1, ListTop + line - 1);
    Write(' ');
    line := line mod ListLines + 1;
    GotoXY(1, ListTop + line - 1);
    Write('>');
  end;
end;

var
  stepMs: Integer;
begin
  stepMs := StrToIntDef(ParamStr(1), 80);
  TextBackground(Black);
  ClrScr;
  DrawList;
  NextKeyIsEscape;
  TypeLine(stepMs);
  MoveMarker;
end.
