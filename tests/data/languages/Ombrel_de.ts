<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A small German translation: the language's own name and a few texts whose change a test can see. -->
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>PreferencesDialog</name>
    <message><source>English</source><translation>Deutsch</translation></message>
    <message><source>Preferences</source><translation>Einstellungen</translation></message>
</context>
<context>
    <name>Preferences</name>
    <message><source>Europe</source><translation>Europa</translation></message>
</context>
<context>
    <name>MainWindow</name>
    <message><source>Morvex Ombrel™ Manager</source><translation>Morvex Ombrel™ Verwaltung</translation></message>
</context>
<context>
    <name>QObject</name>
    <message><source>Absolute</source><translation>Absolut</translation></message>
    <message><source>MinusPaper</source><translation>Minus Papier</translation></message>
</context>
<context>
    <name>AboutDialog</name>
    <message><source>About</source><translation>Über</translation></message>
</context>
<context>
    <name>HelpBrowser</name>
    <message><source>Help</source><translation>Hilfe</translation></message>
</context>
</TS>
