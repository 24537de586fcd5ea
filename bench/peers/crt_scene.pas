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
  { Code page 866, one byte per cell, as Crt assumes: it counts a byte as a
    column. The terminal is sent these bytes as they are. }
  TypedLine = #145#234#165#232#236' '#166#165' '#237#226#168#229' '#172#239#163#170#168#229' '#228#224#160#173#230#227#167#225#170#168#229' '#161#227#171#174#170', '#164#160' '#162#235#175#165#169' '#231#160#238;
  ListText = #145#226#224#174#170#160' '#225#175#168#225#170#160' '#173#174#172#165#224' ';

procedure DrawList;
var
  line: Integer;
begin
  TextColor(Cyan);
  for line := 1 to ListLines do
  begin
    GotoXY(3, ListTop + line - 1);
    Write(ListText, line);
  end;
  GotoXY(1, ListTop);
  Write('>');
end;

procedure TypeLine(stepMs: Integer);
var
  at: Integer;
begin
  for at := 1 to Length(TypedLine) do
  begin
    GotoXY(LineColumn + at - 1, LineRow);
    TextColor(LightCyan);
    Write(TypedLine[at]);
    Delay(stepMs);
    GotoXY(LineColumn + at - 1, LineRow);
    TextColor(Cyan);
    Write(TypedLine[at]);
    Delay(stepMs);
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
