<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Stands for Qt's own German translation, which the language list skips. -->
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QProgressDialog</name>
    <message><source>Cancel</source><translation>Abbrechen</translation></message>
</context>
</TS>
